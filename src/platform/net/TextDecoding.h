#pragma once
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace net {

// The character set named by a Content-Type value ("" when none).
std::string charsetOfContentType(std::string_view contentType);

// The answer body as UTF-8 text: in the character set the Content-Type
// names; without one, as UTF-8 when the bytes are valid UTF-8, else in the
// fallback set. Bytes that do not decode give the empty text.
std::string decodeAnswerText(const Bytes& body, std::string_view contentType,
                             const std::string& fallbackCharset);

}  // namespace net
