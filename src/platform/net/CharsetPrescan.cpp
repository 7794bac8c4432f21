#include "platform/net/CharsetPrescan.h"

#include <string>
#include <utility>

namespace net {
namespace {

bool isSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithLower(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

struct Attribute {
  std::string name;
  std::string value;
};

// Reads the attribute at `at`, as browsers do while they look for the
// encoding: names and values in lower case, values quoted or not. Nothing
// at the tag's end, or when the bytes end first, which leaves `at` at the
// end for the caller to see.
std::optional<Attribute> nextAttribute(std::string_view page, std::size_t& at) {
  while (at < page.size() && (isSpace(page[at]) || page[at] == '/')) ++at;
  if (at >= page.size() || page[at] == '>') return std::nullopt;
  Attribute attribute;
  for (;; ++at) {
    if (at >= page.size()) return std::nullopt;
    const char c = page[at];
    if (c == '=' && !attribute.name.empty()) break;
    if (isSpace(c)) {
      while (at < page.size() && isSpace(page[at])) ++at;
      if (at >= page.size()) return std::nullopt;
      if (page[at] != '=') return attribute;
      break;
    }
    if (c == '/' || c == '>') return attribute;
    attribute.name += lower(c);
  }
  ++at;  // past the '='
  while (at < page.size() && isSpace(page[at])) ++at;
  if (at >= page.size()) return std::nullopt;
  if (const char quote = page[at]; quote == '"' || quote == '\'') {
    for (++at; at < page.size(); ++at) {
      if (page[at] == quote) {
        ++at;
        return attribute;
      }
      attribute.value += lower(page[at]);
    }
    return std::nullopt;
  }
  if (page[at] == '>') return attribute;
  for (; at < page.size(); ++at) {
    if (isSpace(page[at]) || page[at] == '>') return attribute;
    attribute.value += lower(page[at]);
  }
  return std::nullopt;
}

// The encoding "charset=" names in a meta's content, as in
// "text/html; charset=gbk"; the content is in lower case already.
std::optional<Encoding> charsetInContent(std::string_view content) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t found = content.find("charset", at);
    if (found == std::string_view::npos) return std::nullopt;
    at = found + 7;
    while (at < content.size() && isSpace(content[at])) ++at;
    if (at >= content.size() || content[at] != '=') continue;
    ++at;
    while (at < content.size() && isSpace(content[at])) ++at;
    if (at >= content.size()) return std::nullopt;
    if (const char quote = content[at]; quote == '"' || quote == '\'') {
      const std::size_t end = content.find(quote, at + 1);
      if (end == std::string_view::npos) return std::nullopt;
      return encodingForLabel(content.substr(at + 1, end - at - 1));
    }
    const std::size_t end = content.find_first_of("\t\n\f\r ;", at);
    return encodingForLabel(content.substr(at, end == std::string_view::npos ? end : end - at));
  }
}

// What a meta's attributes name, the tag read up to its end; `ended` when
// the bytes end first.
std::optional<Encoding> metaCharset(std::string_view page, std::size_t& at, bool& ended) {
  bool sawHttpEquiv = false, sawContent = false, sawCharset = false;
  bool gotPragma = false;
  std::optional<bool> needPragma;
  bool charsetSet = false;  // a label was given, known or not
  std::optional<Encoding> charset;
  while (auto attribute = nextAttribute(page, at)) {
    // Only the first of a name counts.
    if (attribute->name == "http-equiv" && !std::exchange(sawHttpEquiv, true)) {
      gotPragma = gotPragma || attribute->value == "content-type";
    } else if (attribute->name == "content" && !std::exchange(sawContent, true)) {
      if (auto named = charsetInContent(attribute->value); named && !charsetSet) {
        charset = named;
        charsetSet = true;
        needPragma = true;
      }
    } else if (attribute->name == "charset" && !std::exchange(sawCharset, true)) {
      charset = encodingForLabel(attribute->value);
      charsetSet = true;
      needPragma = false;
    }
  }
  ended = at >= page.size();
  if (ended || !needPragma || (*needPragma && !gotPragma) || !charset) return std::nullopt;
  if (*charset == Encoding::utf16be || *charset == Encoding::utf16le) return Encoding::utf8;
  if (*charset == Encoding::xUserDefined) return Encoding::windows1252;
  return charset;
}

}  // namespace

std::optional<Encoding> prescanCharset(std::string_view page) {
  page = page.substr(0, kPrescanBytes);
  // Each branch leaves `at` on the last byte of what it read; the loop steps
  // past it.
  for (std::size_t at = 0; at < page.size(); ++at) {
    const std::string_view rest = page.substr(at);
    if (rest.front() != '<') continue;
    if (rest.starts_with("<!--")) {
      // "<!-->" ends where it starts.
      at = page.find("-->", at + 2);
      if (at == std::string_view::npos) return std::nullopt;
      at += 2;
    } else if (startsWithLower(rest, "<meta") && rest.size() > 5 && (isSpace(rest[5]) || rest[5] == '/')) {
      at += 5;
      bool ended = false;
      if (auto named = metaCharset(page, at, ended)) return named;
      if (ended) return std::nullopt;
    } else if ((rest.size() > 1 && isLetter(rest[1])) || (rest.size() > 2 && rest[1] == '/' && isLetter(rest[2]))) {
      // Another tag: its attributes are stepped over whole, so that a
      // "<meta" inside a quoted value is no meta.
      at = page.find_first_of("\t\n\f\r >", at);
      if (at == std::string_view::npos) return std::nullopt;
      while (nextAttribute(page, at)) {
      }
      if (at >= page.size()) return std::nullopt;
    } else if (rest.starts_with("<!") || rest.starts_with("</") || rest.starts_with("<?")) {
      at = page.find('>', at + 1);
      if (at == std::string_view::npos) return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace net
