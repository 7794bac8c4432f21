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

// A web page's text as browsers read a page: in the encoding its byte order
// mark names, else the one the Content-Type's charset names, else the one
// its first bytes name in a meta (CharsetPrescan), else as UTF-8 when at
// least three of its multi-byte sequences are well-formed UTF-8 for each
// one that is not (so a character cut short or a stray byte does not make
// a UTF-8 page a legacy set's nonsense), else in the fallback set (a
// label; GB 18030 when it names none). A label no browser knows counts as
// none. Bytes that do not decode become U+FFFD (ReplacingDecoder): a page
// is never lost for them.
// Pictures, sound and film have no text.
std::string decodePageText(const Bytes& body, std::string_view contentType, std::string_view fallbackLabel);

}  // namespace net
