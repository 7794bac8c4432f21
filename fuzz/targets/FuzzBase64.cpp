#include "FuzzTargets.h"
#include "platform/foundation/Base64.h"

namespace fuzz {

int fuzzBase64(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // What decodes encodes back to a text that decodes to the same bytes.
  if (const auto decoded = foundation::base64Decode(bytes)) {
    if (foundation::base64Decode(foundation::base64Encode(*decoded)) != decoded) std::abort();
  }
  // Any bytes come back whole through an encode and a decode.
  if (foundation::base64Decode(foundation::base64Encode(bytes)) != std::string(bytes)) std::abort();
  if (foundation::hexEncode(bytes).size() != 2 * size) std::abort();
  return 0;
}

}  // namespace fuzz
