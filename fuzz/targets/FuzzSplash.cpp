#include <cstdlib>
#include <limits>
#include <string>

#include "FuzzTargets.h"
#include "api/SrvGetGuangGaoRespMsg.h"
#include "shell/SplashEntry.h"

namespace fuzz {

int fuzzSplash(const std::uint8_t* data, std::size_t size) {
  SrvGetGuangGaoRespMsg feed;
  feed.parseJsonWithJsonString(std::string(reinterpret_cast<const char*>(data), size), 200, SrvRespMsg::kNoFailure);
  // Every entry's own height finds an entry; 0 finds one only where one says so.
  for (const auto& entry : feed.entries) {
    if (!entry.is_object()) continue;
    const long long height = foundation::readIntegerCode(foundation::member(entry, "height"));
    if (height < std::numeric_limits<int>::min() || height > std::numeric_limits<int>::max()) continue;
    if (!SplashEntry::pick(feed.entries, static_cast<int>(height))) std::abort();
  }
  SplashEntry::pick(feed.entries, 0);
  return 0;
}

}  // namespace fuzz
