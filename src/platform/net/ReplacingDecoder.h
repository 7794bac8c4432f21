#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/EncodingLabels.h"

namespace net {

// The bytes as UTF-8 text in the encoding, read as browsers read a page: a
// byte or sequence that does not decode becomes one U+FFFD and the reading
// goes on after it, so no byte loses the rest. In UTF-8 that is one U+FFFD
// for each longest start of a sequence that cannot go on; in the other
// multi-byte sets a lead byte takes the byte after it along, unless that
// byte is ASCII and so reads again on its own. The work is linear in the
// bytes, whatever they hold; valid UTF-8 costs one check and one copy.
std::string decodeReplacing(std::string_view bytes, Encoding encoding);

struct Utf8Tally {
  std::size_t wellFormed = 0;  // multi-byte sequences that are UTF-8
  std::size_t illFormed = 0;   // sequences that are not, each one U+FFFD in a UTF-8 reading
};
// The bytes' sequences that are not ASCII, as decodeReplacing reads them
// in UTF-8, in one pass.
Utf8Tally tallyUtf8(std::string_view bytes);

}  // namespace net
