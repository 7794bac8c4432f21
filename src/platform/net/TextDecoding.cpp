#include "platform/net/TextDecoding.h"

#include <errno.h>
#include <iconv.h>
#include <strings.h>

#include <optional>

#include "platform/foundation/Text.h"
#include "platform/net/CharsetPrescan.h"
#include "platform/net/EncodingLabels.h"
#include "platform/net/ReplacingDecoder.h"

namespace net {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool isUtf8Name(const std::string& charset) {
  return strcasecmp(charset.c_str(), "utf-8") == 0 || strcasecmp(charset.c_str(), "utf8") == 0;
}

// Nothing when iconv does not know the set; "" when the bytes do not decode.
std::optional<std::string> convertToUtf8(std::string_view bytes, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for the common case (a two-byte Chinese character becomes three
  // bytes), grown by the same step when a set expands more: the text never
  // takes much more room than it needs.
  const std::size_t step = bytes.size() / 2 + 16;
  std::string out(bytes.size() + step, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1)) continue;
    if (errno != E2BIG) {
      ok = false;
      break;
    }
    const std::size_t used = out.size() - outLeft;
    out.resize(out.size() + step);
    to = out.data() + used;
    outLeft = out.size() - used;
  }
  // Flush any shift state the set keeps.
  if (ok && iconv(cd, nullptr, nullptr, &to, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
  const std::size_t used = out.size() - outLeft;
  iconv_close(cd);
  if (!ok) return std::string();
  out.resize(used);
  // iconv takes a name such as "utf!-8" for UTF-8 and then copies the bytes
  // unchecked, so what comes out is checked like any other UTF-8.
  if (!foundation::isValidUtf8(out)) return std::string();
  return out;
}

// Pictures, sound and film are no text: a camera photo's megabytes are
// not run through a converter to be thrown away.
bool isMedia(std::string_view contentType) {
  for (const std::string_view kind : {"image/", "audio/", "video/"}) {
    if (contentType.size() >= kind.size() && strncasecmp(contentType.data(), kind.data(), kind.size()) == 0)
      return true;
  }
  return false;
}

struct ByteOrderMark {
  Encoding encoding;
  std::size_t length;
};

std::optional<ByteOrderMark> byteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark{Encoding::utf8, 3};
  if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark{Encoding::utf16be, 2};
  if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark{Encoding::utf16le, 2};
  return std::nullopt;
}

// Whether bytes that are not all UTF-8 still read better as UTF-8 than in
// a legacy set. GB 18030 reads almost any pair of high bytes, so it cannot
// be what says no; UTF-8 can. A UTF-8 page cut mid-character or with a
// stray byte in each short paragraph keeps well over two well-formed
// sequences for each one that is not. GBK prose makes about one for every
// four that are not, and a headline of a dozen characters can reach one
// to one, or two to one, but rarely more.
bool readsAsUtf8(std::string_view bytes) {
  const Utf8Tally tally = tallyUtf8(bytes);
  return tally.wellFormed > 2 * tally.illFormed;
}

}  // namespace

std::string charsetOfContentType(std::string_view contentType) {
  std::size_t at = 0;
  while ((at = contentType.find(';', at)) != std::string_view::npos) {
    ++at;
    std::string_view param = contentType.substr(at, contentType.find(';', at) - at);
    const std::size_t equals = param.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string name(trimmed(param.substr(0, equals)));
    if (strcasecmp(name.c_str(), "charset") != 0) continue;
    std::string_view value = trimmed(param.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

std::string decodeAnswerText(const Bytes& body, std::string_view contentType,
                             const std::string& fallbackCharset) {
  if (isMedia(contentType)) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
  const std::string declared = charsetOfContentType(contentType);
  if (!declared.empty()) {
    if (isUtf8Name(declared)) return foundation::isValidUtf8(bytes) ? std::string(bytes) : "";
    if (auto text = convertToUtf8(bytes, declared)) return *text;
  }
  if (foundation::isValidUtf8(bytes)) return std::string(bytes);
  return convertToUtf8(bytes, fallbackCharset.empty() ? "GB18030" : fallbackCharset)
      .value_or(std::string());
}

std::string decodePageText(const Bytes& body, std::string_view contentType, std::string_view fallbackLabel) {
  if (isMedia(contentType)) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
  if (const auto mark = byteOrderMark(bytes)) return decodeReplacing(bytes.substr(mark->length), mark->encoding);
  if (const auto declared = encodingForLabel(charsetOfContentType(contentType))) {
    return decodeReplacing(bytes, *declared);
  }
  if (const auto named = prescanCharset(bytes)) return decodeReplacing(bytes, *named);
  if (foundation::isValidUtf8(bytes)) return std::string(bytes);
  if (readsAsUtf8(bytes)) return decodeReplacing(bytes, Encoding::utf8);
  return decodeReplacing(bytes, encodingForLabel(fallbackLabel).value_or(Encoding::gb18030));
}

}  // namespace net
