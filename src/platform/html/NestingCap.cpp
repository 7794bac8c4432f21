#include "platform/html/NestingCap.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/html/BoundedHtml.h"
#include "platform/html/HtmlScan.h"

namespace web {

namespace {

bool isVoidName(std::string_view name) {
  for (const char* v : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                        "track", "wbr", "keygen"}) {
    if (name == v) return true;
  }
  return false;
}

// Elements whose text runs to their end tag, tags or not.
bool isRawTextName(std::string_view name) {
  for (const char* r : {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"}) {
    if (name == r) return true;
  }
  return false;
}

// Elements that a sibling of their name closes: a page full of unclosed
// paragraphs is not deep.
bool closedBySibling(std::string_view name) {
  for (const char* c : {"p", "li", "dt", "dd", "option", "tr", "td", "th"}) {
    if (name == c) return true;
  }
  return false;
}

// Elements the parser reopens at each text while they are left unclosed.
bool isFormatting(std::string_view name) {
  for (const char* f : {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt",
                        "u"}) {
    if (name == f) return true;
  }
  return false;
}

class NestingCap {
 public:
  static constexpr std::size_t kPreDepth = 2 * HtmlBounds::kMaxDepth;
  static constexpr std::size_t kOpenFormatting = 32;

  explicit NestingCap(std::string_view html) : html_(html) { out_.reserve(html.size()); }

  std::string run() && {
    while (at_ < html_.size()) {
      const std::size_t open = html_.find('<', at_);
      if (open == std::string_view::npos) break;
      out_.append(html_.substr(at_, open - at_));
      at_ = open;
      if (html_.compare(at_, 4, "<!--") == 0) {
        copyThrough("-->", 4);
      } else if (at_ + 1 < html_.size() && (html_[at_ + 1] == '!' || html_[at_ + 1] == '?')) {
        copyThrough(">", 2);
      } else if (!tag()) {
        out_ += '<';
        ++at_;
      }
    }
    out_.append(html_.substr(std::min(at_, html_.size())));
    return std::move(out_);
  }

 private:
  void copyThrough(std::string_view end, std::size_t from) {
    const std::size_t found = html_.find(end, at_ + from);
    const std::size_t stop = found == std::string_view::npos ? html_.size() : found + end.size();
    out_.append(html_.substr(at_, stop - at_));
    at_ = stop;
  }

  // A tag at at_: copied or left out, and true; false when none starts here.
  bool tag() {
    const bool closing = html_.compare(at_, 2, "</") == 0;
    std::size_t i = at_ + (closing ? 2 : 1);
    const std::size_t nameStart = i;
    while (i < html_.size() && std::isalnum(static_cast<unsigned char>(html_[i]))) ++i;
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(html_[nameStart]))) return false;
    std::string name(html_.substr(nameStart, i - nameStart));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t end = html::tagEnd(html_, i);
    const std::string_view text = html_.substr(at_, end - at_);
    at_ = end;
    if (closing) {
      closeTag(name, text);
      return true;
    }
    const bool selfClosing = text.size() >= 2 && text[text.size() - 2] == '/';
    if (isVoidName(name) || selfClosing) {
      out_.append(text);
    } else {
      openTag(name, text);
    }
    if (isRawTextName(name) && !inForeignContent()) copyRawText(name);
    if (name == "plaintext" && !inForeignContent()) {
      out_.append(html_.substr(at_));
      at_ = html_.size();
    }
    return true;
  }


  void openTag(const std::string& name, std::string_view text) {
    if (closedBySibling(name)) {
      for (std::size_t k = 0; k < std::min<std::size_t>(open_.size(), 8); ++k) {
        if (open_[open_.size() - 1 - k] == name) {
          popTo(open_.size() - 1 - k);
          break;
        }
      }
    }
    const bool formatting = isFormatting(name);
    if (open_.size() >= kPreDepth || (formatting && openFormatting_ >= kOpenFormatting)) {
      ++leftOut_[name];
      return;
    }
    if (formatting) ++openFormatting_;
    open_.push_back(name);
    out_.append(text);
  }

  void closeTag(const std::string& name, std::string_view text) {
    if (auto found = leftOut_.find(name); found != leftOut_.end() && found->second > 0) {
      --found->second;
      return;
    }
    for (std::size_t k = open_.size(); k > 0; --k) {
      if (open_[k - 1] == name) {
        popTo(k);
        popTo(k - 1, false);
        break;
      }
    }
    out_.append(text);
  }

  // Closes what is open above `size`. A formatting element closed only by
  // its parent's end tag stays on gumbo's list to be opened again at every
  // text that follows, so it is closed in so many words.
  void popTo(std::size_t size, bool writeEnds = true) {
    while (open_.size() > size) {
      if (isFormatting(open_.back())) {
        if (writeEnds) out_ += "</" + open_.back() + ">";
        --openFormatting_;
      }
      open_.pop_back();
    }
  }

  // Inside svg or math a style or script holds markup, as gumbo reads it.
  bool inForeignContent() const {
    return std::any_of(open_.begin(), open_.end(), [](const std::string& name) { return name == "svg" || name == "math"; });
  }

  void copyRawText(const std::string& name) {
    const std::size_t end = std::min(html::endTagAt(html_, at_, name), html_.size());
    out_.append(html_.substr(at_, end - at_));
    at_ = end;
  }

  std::string_view html_;
  std::size_t at_ = 0;
  std::string out_;
  std::vector<std::string> open_;
  std::map<std::string, std::size_t> leftOut_;
  std::size_t openFormatting_ = 0;
};

}  // namespace

std::string cappedNesting(std::string_view html) { return NestingCap(html).run(); }

}  // namespace web
