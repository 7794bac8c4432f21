#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/Json.h"
#include "platform/kits/ServiceCall.h"

namespace fuzz {

int fuzzService(const std::uint8_t* data, std::size_t size) {
  kits::ServiceAnswer answer{200, std::nullopt};
  auto json = foundation::parseJson(std::string(reinterpret_cast<const char*>(data), size));
  if (json.is_object()) answer.json = std::move(json);
  for (const char* name : {"status", "message", "data", "signature", "expires", "error"}) {
    answer.text(name);
    answer.number(name);
  }
  return 0;
}

}  // namespace fuzz
