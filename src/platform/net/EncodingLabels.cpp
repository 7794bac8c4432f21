/*
 * Maps a charset label to an Encoding the way browsers do. encodingForLabel trims ASCII blanks
 * from both ends of the view, walks kLabels in order, and compares each known label with the
 * trimmed text through sameLabel, which lowercases only ASCII letters of the input. The first
 * entry whose spelling matches gives the result. Only the input side is folded, so each label in
 * kLabels must be written in lowercase, as every entry now is. An empty or all-blank label, or one
 * with any other byte that differs, gives no encoding.
 */
#include "platform/net/EncodingLabels.h"

#include <cstddef>
#include <utility>

namespace net {
namespace {

using enum Encoding;

// Every label browsers take, with the encoding it names. Labels that look
// alike can name different sets ("iso-8859-9" is windows-1254, "gb2312"
// GBK), so each is listed as browsers map it rather than guessed from its
// spelling.
constexpr std::pair<std::string_view, Encoding> kLabels[] = {
    {"unicode-1-1-utf-8", utf8}, {"unicode11utf8", utf8}, {"unicode20utf8", utf8}, {"utf-8", utf8},
    {"utf8", utf8}, {"x-unicode20utf8", utf8},
    {"866", ibm866}, {"cp866", ibm866}, {"csibm866", ibm866}, {"ibm866", ibm866},
    {"csisolatin2", iso8859_2}, {"iso-8859-2", iso8859_2}, {"iso-ir-101", iso8859_2}, {"iso8859-2", iso8859_2},
    {"iso88592", iso8859_2}, {"iso_8859-2", iso8859_2}, {"iso_8859-2:1987", iso8859_2}, {"l2", iso8859_2},
    {"latin2", iso8859_2},
    {"csisolatin3", iso8859_3}, {"iso-8859-3", iso8859_3}, {"iso-ir-109", iso8859_3}, {"iso8859-3", iso8859_3},
    {"iso88593", iso8859_3}, {"iso_8859-3", iso8859_3}, {"iso_8859-3:1988", iso8859_3}, {"l3", iso8859_3},
    {"latin3", iso8859_3},
    {"csisolatin4", iso8859_4}, {"iso-8859-4", iso8859_4}, {"iso-ir-110", iso8859_4}, {"iso8859-4", iso8859_4},
    {"iso88594", iso8859_4}, {"iso_8859-4", iso8859_4}, {"iso_8859-4:1988", iso8859_4}, {"l4", iso8859_4},
    {"latin4", iso8859_4},
    {"csisolatincyrillic", iso8859_5}, {"cyrillic", iso8859_5}, {"iso-8859-5", iso8859_5}, {"iso-ir-144", iso8859_5},
    {"iso8859-5", iso8859_5}, {"iso88595", iso8859_5}, {"iso_8859-5", iso8859_5}, {"iso_8859-5:1988", iso8859_5},
    {"arabic", iso8859_6}, {"asmo-708", iso8859_6}, {"csiso88596e", iso8859_6}, {"csiso88596i", iso8859_6},
    {"csisolatinarabic", iso8859_6}, {"ecma-114", iso8859_6}, {"iso-8859-6", iso8859_6}, {"iso-8859-6-e", iso8859_6},
    {"iso-8859-6-i", iso8859_6}, {"iso-ir-127", iso8859_6}, {"iso8859-6", iso8859_6}, {"iso88596", iso8859_6},
    {"iso_8859-6", iso8859_6}, {"iso_8859-6:1987", iso8859_6},
    {"csisolatingreek", iso8859_7}, {"ecma-118", iso8859_7}, {"elot_928", iso8859_7}, {"greek", iso8859_7},
    {"greek8", iso8859_7}, {"iso-8859-7", iso8859_7}, {"iso-ir-126", iso8859_7}, {"iso8859-7", iso8859_7},
    {"iso88597", iso8859_7}, {"iso_8859-7", iso8859_7}, {"iso_8859-7:1987", iso8859_7}, {"sun_eu_greek", iso8859_7},
    {"csiso88598e", iso8859_8}, {"csisolatinhebrew", iso8859_8}, {"hebrew", iso8859_8}, {"iso-8859-8", iso8859_8},
    {"iso-8859-8-e", iso8859_8}, {"iso-ir-138", iso8859_8}, {"iso8859-8", iso8859_8}, {"iso88598", iso8859_8},
    {"iso_8859-8", iso8859_8}, {"iso_8859-8:1988", iso8859_8}, {"visual", iso8859_8},
    {"csiso88598i", iso8859_8i}, {"iso-8859-8-i", iso8859_8i}, {"logical", iso8859_8i},
    {"csisolatin6", iso8859_10}, {"iso-8859-10", iso8859_10}, {"iso-ir-157", iso8859_10}, {"iso8859-10", iso8859_10},
    {"iso885910", iso8859_10}, {"l6", iso8859_10}, {"latin6", iso8859_10},
    {"iso-8859-13", iso8859_13}, {"iso8859-13", iso8859_13}, {"iso885913", iso8859_13},
    {"iso-8859-14", iso8859_14}, {"iso8859-14", iso8859_14}, {"iso885914", iso8859_14},
    {"csisolatin9", iso8859_15}, {"iso-8859-15", iso8859_15}, {"iso8859-15", iso8859_15}, {"iso885915", iso8859_15},
    {"iso_8859-15", iso8859_15}, {"l9", iso8859_15},
    {"iso-8859-16", iso8859_16},
    {"cskoi8r", koi8r}, {"koi", koi8r}, {"koi8", koi8r}, {"koi8-r", koi8r}, {"koi8_r", koi8r},
    {"koi8-ru", koi8u}, {"koi8-u", koi8u},
    {"csmacintosh", macintosh}, {"mac", macintosh}, {"macintosh", macintosh}, {"x-mac-roman", macintosh},
    {"dos-874", windows874}, {"iso-8859-11", windows874}, {"iso8859-11", windows874}, {"iso885911", windows874},
    {"tis-620", windows874}, {"windows-874", windows874},
    {"cp1250", windows1250}, {"windows-1250", windows1250}, {"x-cp1250", windows1250},
    {"cp1251", windows1251}, {"windows-1251", windows1251}, {"x-cp1251", windows1251},
    {"ansi_x3.4-1968", windows1252}, {"ascii", windows1252}, {"cp1252", windows1252}, {"cp819", windows1252},
    {"csisolatin1", windows1252}, {"ibm819", windows1252}, {"iso-8859-1", windows1252}, {"iso-ir-100", windows1252},
    {"iso8859-1", windows1252}, {"iso88591", windows1252}, {"iso_8859-1", windows1252},
    {"iso_8859-1:1987", windows1252}, {"l1", windows1252}, {"latin1", windows1252}, {"us-ascii", windows1252},
    {"windows-1252", windows1252}, {"x-cp1252", windows1252},
    {"cp1253", windows1253}, {"windows-1253", windows1253}, {"x-cp1253", windows1253},
    {"cp1254", windows1254}, {"csisolatin5", windows1254}, {"iso-8859-9", windows1254}, {"iso-ir-148", windows1254},
    {"iso8859-9", windows1254}, {"iso88599", windows1254}, {"iso_8859-9", windows1254},
    {"iso_8859-9:1989", windows1254}, {"l5", windows1254}, {"latin5", windows1254}, {"windows-1254", windows1254},
    {"x-cp1254", windows1254},
    {"cp1255", windows1255}, {"windows-1255", windows1255}, {"x-cp1255", windows1255},
    {"cp1256", windows1256}, {"windows-1256", windows1256}, {"x-cp1256", windows1256},
    {"cp1257", windows1257}, {"windows-1257", windows1257}, {"x-cp1257", windows1257},
    {"cp1258", windows1258}, {"windows-1258", windows1258}, {"x-cp1258", windows1258},
    {"x-mac-cyrillic", xMacCyrillic}, {"x-mac-ukrainian", xMacCyrillic},
    {"chinese", gbk}, {"csgb2312", gbk}, {"csiso58gb231280", gbk}, {"gb2312", gbk}, {"gb_2312", gbk},
    {"gb_2312-80", gbk}, {"gbk", gbk}, {"iso-ir-58", gbk}, {"x-gbk", gbk},
    {"gb18030", gb18030},
    {"big5", big5}, {"big5-hkscs", big5}, {"cn-big5", big5}, {"csbig5", big5}, {"x-x-big5", big5},
    {"cseucpkdfmtjapanese", eucJp}, {"euc-jp", eucJp}, {"x-euc-jp", eucJp},
    {"csiso2022jp", iso2022Jp}, {"iso-2022-jp", iso2022Jp},
    {"csshiftjis", shiftJis}, {"ms932", shiftJis}, {"ms_kanji", shiftJis}, {"shift-jis", shiftJis},
    {"shift_jis", shiftJis}, {"sjis", shiftJis}, {"windows-31j", shiftJis}, {"x-sjis", shiftJis},
    {"cseuckr", eucKr}, {"csksc56011987", eucKr}, {"euc-kr", eucKr}, {"iso-ir-149", eucKr}, {"korean", eucKr},
    {"ks_c_5601-1987", eucKr}, {"ks_c_5601-1989", eucKr}, {"ksc5601", eucKr}, {"ksc_5601", eucKr},
    {"windows-949", eucKr},
    {"csiso2022kr", replacement}, {"hz-gb-2312", replacement}, {"iso-2022-cn", replacement},
    {"iso-2022-cn-ext", replacement}, {"iso-2022-kr", replacement}, {"replacement", replacement},
    {"unicodefffe", utf16be}, {"utf-16be", utf16be},
    {"csunicode", utf16le}, {"iso-10646-ucs-2", utf16le}, {"ucs-2", utf16le}, {"unicode", utf16le},
    {"unicodefeff", utf16le}, {"utf-16", utf16le}, {"utf-16le", utf16le},
    {"x-user-defined", xUserDefined},
};

// Only these five bytes are trimmed: tab, line feed, form feed, carriage return and space. A
// vertical tab or a non-ASCII space at either end stays in the label, so the label matches
// nothing.
bool isAsciiBlank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Folds only 'A' to 'Z', by c - 'A' + 'a', so 'K' becomes 'k'. Every other byte comes back
// unchanged, including those above 0x7F, so no byte of a multi-byte sequence can turn into a
// letter and match.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII case only: no locale may fold another byte onto a letter.
bool sameLabel(std::string_view known, std::string_view label) {
  // Sizes are checked first. Labels of different lengths never match, and equal lengths let the
  // loop index both views with the same bound.
  if (known.size() != label.size()) return false;
  for (std::size_t i = 0; i < known.size(); ++i) {
    // Only the input is folded, so "UTF-8" matches "utf-8", while an entry added to kLabels with
    // an uppercase letter would never match any input.
    if (known[i] != asciiLower(label[i])) return false;
  }
  // Every byte matched after folding, as "Latin1" does against "latin1".
  return true;
}

}  // namespace

// Trims by narrowing the view, so nothing is copied: "  UTF-8\r\n" becomes "UTF-8" and then
// matches "utf-8". Blanks inside the label are kept, so "utf 8" stays unknown.
std::optional<Encoding> encodingForLabel(std::string_view label) {
  while (!label.empty() && isAsciiBlank(label.front())) label.remove_prefix(1);
  while (!label.empty() && isAsciiBlank(label.back())) label.remove_suffix(1);
  // A linear scan over the whole table, comparing each entry in full. If a label were listed
  // twice, the first entry would always win, so each label should appear only once.
  for (const auto& [known, encoding] : kLabels) {
    // The encoding paired with the label can differ from what its spelling suggests: "latin1" and
    // "ascii" give windows1252, "iso-8859-9" gives windows1254, and "iso-8859-6-i" gives
    // iso8859_6.
    if (sameLabel(known, label)) return encoding;
  }
  // Reached for an empty or all-blank label too, since no entry in the table is empty.
  return std::nullopt;
}

}  // namespace net
