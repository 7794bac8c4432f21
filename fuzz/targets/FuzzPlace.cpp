/*
 * Feeds the bytes to the map searcher as a status-200 service answer. The run aborts when an
 * answer it accepts holds more entries than foundation::kMaxListEntries.
 */
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/ListLimit.h"
#include "platform/kits/MapSearcher.h"
#include "platform/kits/ServiceCall.h"

namespace fuzz {

int fuzzPlace(const std::uint8_t* data, std::size_t size) {
  const auto answer = kits::ServiceAnswer::of(200, std::string(reinterpret_cast<const char*>(data), size));
  int code = 0;
  const auto found = kits::MapSearcher::readAnswer(answer, code);
  if (found && found->data.size() > foundation::kMaxListEntries) std::abort();
  return 0;
}

}  // namespace fuzz
