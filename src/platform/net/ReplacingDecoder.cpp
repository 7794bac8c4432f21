#include "platform/net/ReplacingDecoder.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <optional>

#include "platform/foundation/Text.h"

namespace net {
namespace {

using enum Encoding;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

unsigned char byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
bool within(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Calls each(at, end, whole) for each sequence of the bytes that is not
// ASCII, from `at` to `end`; one not whole is the longest start of a
// sequence that cannot go on, and a byte that broke it off starts the next.
template <class Each>
void eachUtf8Sequence(std::string_view bytes, Each each) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const unsigned char lead = byteAt(bytes, at);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // The bytes a lead byte needs after it, and the range the first of
    // them must fall in: narrower after E0, ED, F0 and F4, which would
    // otherwise spell an overlong form, a surrogate or a code past U+10FFFF.
    int needed = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (within(lead, 0xC2, 0xDF)) {
      needed = 1;
    } else if (within(lead, 0xE0, 0xEF)) {
      needed = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (within(lead, 0xF0, 0xF4)) {
      needed = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    std::size_t end = at + 1;
    int seen = 0;
    while (seen < needed && end < bytes.size() && within(byteAt(bytes, end), low, high)) {
      low = 0x80, high = 0xBF;
      ++end, ++seen;
    }
    each(at, end, needed > 0 && seen == needed);
    at = end;
  }
}

std::string decodeUtf8(std::string_view bytes) {
  if (foundation::isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 16);
  std::size_t kept = 0;  // where the bytes not yet in out begin
  eachUtf8Sequence(bytes, [&](std::size_t at, std::size_t end, bool whole) {
    if (whole) return;
    out.append(bytes, kept, at - kept).append(kReplacement);
    kept = end;
  });
  return out.append(bytes, kept, bytes.size() - kept);
}

std::string decodeUserDefined(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    foundation::appendUtf8(out, byte < 0x80 ? byte : 0xF780 + byte - 0x80);
  }
  return out;
}

const char* converterName(Encoding encoding) {
  switch (encoding) {
    case ibm866: return "IBM866";
    case iso8859_2: return "ISO-8859-2";
    case iso8859_3: return "ISO-8859-3";
    case iso8859_4: return "ISO-8859-4";
    case iso8859_5: return "ISO-8859-5";
    case iso8859_6: return "ISO-8859-6";
    case iso8859_7: return "ISO-8859-7";
    case iso8859_8:
    case iso8859_8i: return "ISO-8859-8";  // the same letters; only their order on screen differs
    case iso8859_10: return "ISO-8859-10";
    case iso8859_13: return "ISO-8859-13";
    case iso8859_14: return "ISO-8859-14";
    case iso8859_15: return "ISO-8859-15";
    case iso8859_16: return "ISO-8859-16";
    case koi8r: return "KOI8-R";
    case koi8u: return "KOI8-RU";  // browsers' KOI8-U has the Belarusian letters too
    case macintosh: return "MACINTOSH";
    case windows874: return "WINDOWS-874";
    case windows1250: return "CP1250";
    case windows1251: return "CP1251";
    case windows1252: return "CP1252";
    case windows1253: return "CP1253";
    case windows1254: return "CP1254";
    case windows1255: return "CP1255";
    case windows1256: return "CP1256";
    case windows1257: return "CP1257";
    case windows1258: return "CP1258";
    case xMacCyrillic: return "MAC-CYRILLIC";
    case gbk:
    case gb18030: return "GB18030";  // browsers read GBK as GB 18030, of which it is a part
    case big5: return "BIG5-HKSCS";
    case eucJp: return "EUC-JP";
    case iso2022Jp: return "ISO-2022-JP";
    case shiftJis: return "WINDOWS-31J";
    case eucKr: return "CP949";
    case utf16be: return "UTF-16BE";
    case utf16le: return "UTF-16LE";
    case utf8:
    case replacement:
    case xUserDefined: break;
  }
  return "UTF-8";
}

// A lead byte of a double-byte set takes the byte after it into the
// sequence that did not decode, unless that byte is ASCII.
std::size_t pairLength(std::string_view rest, bool lead) {
  if (!lead || rest.size() < 2) return 1;
  return byteAt(rest, 1) < 0x80 ? 1 : 2;
}

// How many bytes at the start of `rest`, where the converter stopped, make
// the one sequence that does not decode, as browsers' decoders count them.
// A sequence the input ends inside is all one. At least one byte, so the
// reading always moves on.
std::size_t illFormedLength(Encoding encoding, std::string_view rest) {
  const unsigned char first = byteAt(rest, 0);
  switch (encoding) {
    case gbk:
    case gb18030:
      if (rest.size() >= 2 && within(first, 0x81, 0xFE) && within(byteAt(rest, 1), 0x30, 0x39)) {
        // A four-byte sequence: bytes that cannot go on with it read again.
        if (rest.size() < 3) return rest.size();
        if (!within(byteAt(rest, 2), 0x81, 0xFE)) return 1;
        if (rest.size() < 4) return rest.size();
        return within(byteAt(rest, 3), 0x30, 0x39) ? 4 : 1;
      }
      return pairLength(rest, within(first, 0x81, 0xFE));
    case big5:
    case eucKr: return pairLength(rest, within(first, 0x81, 0xFE));
    case shiftJis: return pairLength(rest, within(first, 0x81, 0x9F) || within(first, 0xE0, 0xFC));
    case eucJp:
      // 8F and a byte of the JIS X 0212 rows lead a sequence of three.
      if (first == 0x8F && rest.size() >= 2 && within(byteAt(rest, 1), 0xA1, 0xFE)) {
        return 1 + pairLength(rest.substr(1), true);
      }
      return pairLength(rest, first == 0x8E || first == 0x8F || within(first, 0xA1, 0xFE));
    case utf16be:
    case utf16le: {
      // A unit alone (a surrogate of no pair) is two bytes; an odd byte at
      // the end, or a pair the input ends inside, is what is left.
      if (rest.size() < 2) return rest.size();
      const unsigned char high = encoding == utf16be ? first : byteAt(rest, 1);
      return within(high, 0xD8, 0xDB) && rest.size() < 4 ? rest.size() : 2;
    }
    default: return 1;
  }
}

// A byte the converter refuses that browsers read as a character: GB
// 18030's euro sign, Shift_JIS's 0x80, and the C1 controls where the
// Windows sets have no letter of their own.
std::optional<char32_t> ownCharacter(Encoding encoding, unsigned char byte) {
  switch (encoding) {
    case gbk:
    case gb18030:
      if (byte == 0x80) return U'\u20AC';
      break;
    case shiftJis:
      if (byte == 0x80) return U'\u0080';
      break;
    case windows874:
    case windows1250:
    case windows1251:
    case windows1252:
    case windows1253:
    case windows1254:
    case windows1255:
    case windows1256:
    case windows1257:
    case windows1258:
      if (within(byte, 0x80, 0x9F)) return byte;
      break;
    default: break;
  }
  return std::nullopt;
}

// Through iconv, which stops at each sequence it cannot convert: that
// sequence becomes U+FFFD and the conversion goes on after it with the same
// state, so the whole takes a pass of the converter and one call more for
// each sequence that did not decode.
std::string convertReplacing(std::string_view bytes, Encoding encoding) {
  iconv_t cd = iconv_open("UTF-8", converterName(encoding));
  // A C library without the set still shows the page, as UTF-8.
  if (cd == reinterpret_cast<iconv_t>(-1)) return decodeUtf8(bytes);
  // Room for the common case (a two-byte Chinese character becomes three
  // bytes), grown by the same step when a set expands more.
  const std::size_t step = bytes.size() / 2 + 16;
  std::string out(bytes.size() + step, '\0');
  std::size_t used = 0;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  bool flushed = false;
  while (!flushed) {
    char* to = out.data() + used;
    std::size_t outLeft = out.size() - used;
    // With the input all read, the call writes out any shift state the set keeps.
    const bool flushing = inLeft == 0;
    const std::size_t done = flushing ? iconv(cd, nullptr, nullptr, &to, &outLeft)
                                      : iconv(cd, &in, &inLeft, &to, &outLeft);
    const int error = errno;
    used = out.size() - outLeft;
    if (done != static_cast<std::size_t>(-1)) {
      flushed = flushing;
      continue;
    }
    if (error == E2BIG) {
      out.resize(out.size() + step);
      continue;
    }
    if (inLeft == 0) break;  // a shift state that cannot be written out
    const std::string_view rest(in, inLeft);
    const auto own = ownCharacter(encoding, byteAt(rest, 0));
    const std::size_t skip = own ? 1 : illFormedLength(encoding, rest);
    std::string character;
    if (own) {
      foundation::appendUtf8(character, *own);
    } else {
      character = kReplacement;
    }
    if (out.size() - used < character.size()) out.resize(out.size() + step);
    std::memcpy(out.data() + used, character.data(), character.size());
    used += character.size();
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  out.resize(used);
  // What a converter writes is checked like any other UTF-8.
  return foundation::isValidUtf8(out) ? out : decodeUtf8(out);
}

}  // namespace

Utf8Tally tallyUtf8(std::string_view bytes) {
  Utf8Tally tally;
  eachUtf8Sequence(bytes, [&tally](std::size_t, std::size_t, bool whole) {
    ++(whole ? tally.wellFormed : tally.illFormed);
  });
  return tally;
}

std::string decodeReplacing(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case utf8: return decodeUtf8(bytes);
    case replacement: return bytes.empty() ? std::string() : std::string(kReplacement);
    case xUserDefined: return decodeUserDefined(bytes);
    default: return convertReplacing(bytes, encoding);
  }
}

}  // namespace net
