#pragma once
#include <optional>
#include <string_view>

namespace net {

// The encodings a web page may be in, as browsers know them.
enum class Encoding {
  utf8,
  ibm866,
  iso8859_2,
  iso8859_3,
  iso8859_4,
  iso8859_5,
  iso8859_6,
  iso8859_7,
  iso8859_8,
  iso8859_8i,
  iso8859_10,
  iso8859_13,
  iso8859_14,
  iso8859_15,
  iso8859_16,
  koi8r,
  koi8u,
  macintosh,
  windows874,
  windows1250,
  windows1251,
  windows1252,
  windows1253,
  windows1254,
  windows1255,
  windows1256,
  windows1257,
  windows1258,
  xMacCyrillic,
  gbk,
  gb18030,
  big5,
  eucJp,
  iso2022Jp,
  shiftJis,
  eucKr,
  // Sets whose pages could hide markup from a reader that misses their
  // shifts: a page in one of them reads as one U+FFFD.
  replacement,
  utf16be,
  utf16le,
  xUserDefined,
};

// The encoding a label names (in a Content-Type's charset or a page's
// meta), as browsers take labels: case and ASCII blanks at either end do
// not count, and "latin1" or "us-ascii" name windows-1252. Nothing for a
// label no browser knows, which a page is read as if it were absent.
std::optional<Encoding> encodingForLabel(std::string_view label);

}  // namespace net
