#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "app/PushRoute.h"
#include "platform/foundation/Log.h"

namespace fuzz {

// A push message comes as the JSON the push service delivered; the app
// logs it and reads where it leads.
int fuzzPush(const std::uint8_t* data, std::size_t size) {
  const auto userInfo = foundation::parseJson(std::string(reinterpret_cast<const char*>(data), size));
  if (userInfo.is_discarded()) return 0;
  if (foundation::describeForLog(userInfo).find('\n') != std::string::npos) std::abort();
  const PushRoute route = PushRoute::read(userInfo);
  if (route.newsId.size() > size || route.tipId.size() > size) std::abort();
  return 0;
}

}  // namespace fuzz
