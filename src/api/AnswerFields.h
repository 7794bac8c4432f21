#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/ListLimit.h"

// How the response parsers read single values of an answer entry. Every
// reader takes the entry (any JSON value) and a key; a missing key, or an
// entry that is no object, reads as absent.
namespace answer {

// The most records one list of one answer gives.
constexpr std::size_t kMaxListRecords = foundation::kMaxListEntries;

// A text as it is, an integer as its decimal text, anything else "".
std::string text(const foundation::Json& entry, const char* key);
// A text as it is, anything else "" (a number included).
std::string textOnly(const foundation::Json& entry, const char* key);
// The decimal text of the value's integer reading ("0" when absent).
std::string decimalText(const foundation::Json& entry, const char* key);
// A text as it is, any other value as its decimal text.
std::string textOrDecimal(const foundation::Json& entry, const char* key);
// Whether the value is exactly the text `expected` (a number never is).
bool isText(const foundation::Json& entry, const char* key, std::string_view expected);
// The non-empty texts of a list value, the first kMaxListRecords of them;
// empty for anything else.
std::vector<std::string> urls(const foundation::Json& entry, const char* key);

// The value when it is an object, a list, or a list with entries; else nullptr.
const foundation::Json* object(const foundation::Json& entry, const char* key);
const foundation::Json* list(const foundation::Json& entry, const char* key);
const foundation::Json* nonEmptyList(const foundation::Json& entry, const char* key);

// The list under key, moved out of the parser's own answer (a copy of a
// nested value would recurse once per level), its first kMaxListRecords
// entries; empty for anything else.
std::vector<foundation::Json> takeList(foundation::Json& entry, const char* key);

// One record per entry of a list, or per value of an object in the answer's
// order, appended to `into`, up to kMaxListRecords; an entry that is no
// object makes none. `make` takes the entry, or the object's key and the
// entry.
template <class Record, class Make>
void appendRecords(const foundation::Json* entries, std::vector<Record>& into, Make make) {
  if (!entries || !entries->is_structured()) return;
  std::size_t made = 0;
  for (const auto& [key, entry] : entries->items()) {
    if (made == kMaxListRecords) break;
    if (!entry.is_object()) continue;
    ++made;
    if constexpr (std::is_invocable_v<Make, const std::string&, const foundation::Json&>) {
      into.push_back(make(key, entry));
    } else {
      into.push_back(make(entry));
    }
  }
}

// Whether a list holds more entries than appendRecords takes from it: a
// page cursor the portal sent then names an entry left out, and the next
// page goes on after the last record kept instead.
inline bool passesCap(const foundation::Json* entries) {
  return entries && entries->is_structured() && entries->size() > kMaxListRecords;
}

// A summary cut: kept whole below `wholeBelow` UTF-16 units, else its first
// `keep` units (never half a surrogate pair).
std::string summaryCut(const std::string& text, std::size_t wholeBelow, std::size_t keep);

}  // namespace answer
