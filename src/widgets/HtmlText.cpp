#include "widgets/HtmlText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/foundation/Text.h"
#include "platform/html/HtmlScan.h"

namespace {

// Blanks a line is trimmed of besides ASCII ones: the no-break space and
// the ideographic space articles indent their paragraphs with.
constexpr std::array<std::string_view, 2> kWideBlanks{"\xC2\xA0", "\xE3\x80\x80"};

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Tags that end a line where they open or close.
bool breaksLine(const std::string& name) {
  static constexpr std::array<std::string_view, 14> kBlocks{"p",  "br", "div", "li", "tr", "h1", "h2",
                                                            "h3", "h4", "h5",  "h6", "ul", "ol", "table"};
  for (auto block : kBlocks) {
    if (name == block) return true;
  }
  return false;
}

// The character an entity body (between "&" and ";") stands for; false
// for one that is none, which then shows as typed.
bool decodeEntity(std::string_view body, std::string& out) {
  const auto code = web::html::entityCharacter(body);
  if (!code) return false;
  // The portal pads with the no-break space; the app's texts drop it, as
  // the article does.
  if (*code != 0xA0) foundation::appendUtf8(out, *code);
  return true;
}

// Where the element's content ends: past its closing tag, or the end.
// Looked for without copying what follows, so many such elements in a long
// text cost no more than reading it.
std::size_t skipContent(std::string_view html, std::size_t from, const std::string& name) {
  const std::size_t at = web::html::endTagAt(html, from, name);
  if (at == std::string_view::npos) return html.size();
  const auto end = html.find('>', at + 2 + name.size());
  return end == std::string_view::npos ? html.size() : end + 1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Each line trimmed of blanks, empty lines dropped.
std::string tidyLines(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    for (bool trimmed = true; trimmed;) {
      trimmed = false;
      while (!line.empty() && isBlank(line.front())) line.remove_prefix(1), trimmed = true;
      while (!line.empty() && isBlank(line.back())) line.remove_suffix(1), trimmed = true;
      for (auto blank : kWideBlanks) {
        if (line.starts_with(blank)) line.remove_prefix(blank.size()), trimmed = true;
        if (line.ends_with(blank)) line.remove_suffix(blank.size()), trimmed = true;
      }
    }
    if (!line.empty()) {
      if (!out.empty()) out += '\n';
      out += line;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string htmlToText(std::string_view html) {
  std::string text;
  std::size_t i = 0;
  // The next ">" at or after the read position, found once for every "<"
  // before it: a text of many "<" and no ">" is read once, not once each.
  std::size_t nextClose = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      if (html.substr(i).starts_with("<!--")) {
        const auto end = html.find("-->", i + 4);
        i = end == std::string_view::npos ? html.size() : end + 3;
        continue;
      }
      if (nextClose != std::string_view::npos && nextClose <= i) nextClose = html.find('>', i + 1);
      const auto end = nextClose;
      std::size_t n = i + 1;
      if (n < html.size() && html[n] == '/') ++n;
      const std::size_t nameStart = n;
      while (n < html.size() && std::isalnum(static_cast<unsigned char>(html[n]))) ++n;
      // A "<" that opens no tag ("a < b") is text.
      if (end == std::string_view::npos || n == nameStart) {
        text += c;
        ++i;
        continue;
      }
      const std::string name = lowered(html.substr(nameStart, n - nameStart));
      const bool closing = nameStart > i + 1;
      i = end + 1;
      if (!closing && (name == "script" || name == "style")) {
        i = skipContent(html, i, name);
      } else if (breaksLine(name)) {
        text += '\n';
      }
      continue;
    }
    if (c == '&') {
      // An entity is short: only that far is looked at.
      const auto near = html.substr(i + 1, web::html::kLongestEntity + 1).find(';');
      const auto semicolon = near == std::string_view::npos ? near : i + 1 + near;
      if (semicolon != std::string_view::npos &&
          decodeEntity(html.substr(i + 1, semicolon - i - 1), text)) {
        i = semicolon + 1;
        continue;
      }
    }
    text += c == '\r' ? '\n' : c;
    ++i;
  }
  return tidyLines(text);
}
