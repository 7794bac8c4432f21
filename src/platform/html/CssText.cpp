#include "platform/html/CssText.h"

#include <algorithm>
#include <cctype>

namespace web::css {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    // Only ASCII letters change. Other bytes, including those of UTF-8 characters, are copied as
    // they are, whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

std::size_t pastString(std::string_view css, std::size_t at) {
  const char quote = css[at];
  for (std::size_t i = at + 1; i < css.size(); ++i) {
    if (css[i] == '\\') {
      // An escaped quote does not close the string, and an escaped line break does not end it.
      ++i;
    } else if (css[i] == quote) {
      return i + 1;
    } else if (css[i] == '\n' || css[i] == '\r' || css[i] == '\f') {
      return i;
    }
  }
  return css.size();
}

std::string withoutComments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  for (std::size_t at = 0; at < css.size();) {
    if (css[at] == '"' || css[at] == '\'') {
      const std::size_t end = pastString(css, at);
      out.append(css.substr(at, end - at));
      at = end;
    } else if (css[at] == '\\') {
      out.append(css.substr(at, 2));
      at += 2;
    } else if (css.compare(at, 2, "/*") == 0) {
      const std::size_t close = css.find("*/", at + 2);
      if (close == std::string_view::npos) break;
      out += ' ';
      at = close + 2;
    } else {
      out += css[at++];
    }
  }
  return out;
}

std::size_t blockEnd(std::string_view css, std::size_t open) {
  std::string awaited;  // the closers of the blocks open, the innermost last
  for (std::size_t i = open; i < css.size(); ++i) {
    const char c = css[i];
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      i = pastString(css, i) - 1;
    } else if (c == '{' || c == '(' || c == '[') {
      awaited += c == '{' ? '}' : c == '(' ? ')' : ']';
    } else if (!awaited.empty() && c == awaited.back()) {
      awaited.pop_back();
      // The block at open was pushed first, so the stack empties exactly at its own closer.
      if (awaited.empty()) return i;
    }
  }
  return css.size();
}

}  // namespace web::css
