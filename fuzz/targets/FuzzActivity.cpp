/*
 * Reads the tip page's activity status answer through the portal's JSON parse and checks the title
 * and link it yields.
 */
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "api/LSNetManager.h"
#include "tips/ActivityAnswer.h"

namespace fuzz {

int fuzzActivity(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto activity = ActivityAnswer::read(LSNetManager::parseJsonWithString(text))) {
    // A field longer than the whole text it came from aborts.
    if (activity->title.size() > size || activity->url.size() > size) std::abort();
  }
  return 0;
}

}  // namespace fuzz
