/*
 * Parses the fuzz bytes with both JSON readers and aborts when the container reader accepts a text
 * that the value reader discards. It then reads every scalar through the foundation accessors. For
 * an object it also reads each member, and for an array each entry.
 */
#include "FuzzTargets.h"
#include "platform/foundation/Json.h"

namespace fuzz {
namespace {

using foundation::Json;

void readScalar(const Json& value) {
  foundation::readIntegerCode(&value);
  foundation::textOrNumberText(value);
}

}  // namespace

int fuzzJson(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Json value = foundation::parseJson(text);
  const auto container = foundation::parseJsonContainer(text);
  // The two readers of a text must agree on whether it parses.
  if (container && value.is_discarded()) std::abort();
  if (value.is_discarded()) return 0;
  readScalar(value);
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      // Each key that the iteration yields must be found again by member lookup, or the run
      // aborts.
      if (foundation::member(value, key.c_str()) == nullptr) std::abort();
      foundation::textMember(value, key.c_str());
      readScalar(item);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) readScalar(item);
  }
  return 0;
}

}  // namespace fuzz
