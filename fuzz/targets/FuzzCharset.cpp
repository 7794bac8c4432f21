#include "FuzzTargets.h"
#include "platform/foundation/Text.h"
#include "platform/net/TextDecoding.h"

namespace fuzz {

int fuzzCharset(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kFallbacks[] = {"", "GB18030", "GBK", "Big5", "ISO-8859-1", "UTF-16", "no-such-set"};
  const std::string fallback = kFallbacks[data[0] % std::size(kFallbacks)];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t lineEnd = std::min(rest.find('\n'), rest.size());
  const std::string_view contentType = rest.substr(0, lineEnd);
  const std::string_view body = rest.substr(std::min(lineEnd + 1, rest.size()));
  net::charsetOfContentType(contentType);
  const net::Bytes bytes(body.begin(), body.end());
  const std::string text = net::decodeAnswerText(bytes, contentType, fallback);
  // Whatever the set, the app gets UTF-8 text or nothing.
  if (!foundation::isValidUtf8(text)) std::abort();
  // A page's text is UTF-8 too, and a page of more bytes than a byte order
  // mark takes is never read as nothing.
  if (!foundation::isValidUtf8(net::decodePageText(bytes, contentType, fallback))) std::abort();
  if (body.size() > 3 && net::decodePageText(bytes, "text/html", fallback).empty()) std::abort();
  return 0;
}

}  // namespace fuzz
