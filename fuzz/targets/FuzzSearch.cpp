/*
 * Reads the bytes as a search answer through the container parser and aborts when an accepted
 * answer holds a null hit.
 */
#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/Json.h"
#include "tips/SearchAnswer.h"

namespace fuzz {

int fuzzSearch(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto answer = SearchAnswer::read(foundation::parseJsonContainer(text))) {
    for (const auto& hit : answer->hits) {
      if (!hit) std::abort();
    }
  }
  return 0;
}

}  // namespace fuzz
