#pragma once
#include <cstddef>

namespace foundation {

// The most entries the app takes from one list of one answer (records, a
// record's picture addresses, places found): far above any page it asks
// for, and what a screen can show without its cells, pictures and memory
// running away on a list of thousands.
inline constexpr std::size_t kMaxListEntries = 200;

}  // namespace foundation
