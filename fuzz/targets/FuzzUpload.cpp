#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/Json.h"
#include "publish/DiscloseLogic.h"

namespace fuzz {

// The token, upload and save answers of a tip's send, read as the send's
// chain reads them.
int fuzzUpload(const std::uint8_t* data, std::size_t size) {
  const auto json = foundation::parseJson(std::string(reinterpret_cast<const char*>(data), size));
  if (!json.is_structured()) return 0;
  if (const auto token = DiscloseLogic::tokenIn(json); token && token->empty()) std::abort();
  if (const auto id = DiscloseLogic::attachmentIdIn(json); id && id->find('_') == std::string::npos) std::abort();
  DiscloseLogic::savedIn(json);
  return 0;
}

}  // namespace fuzz
