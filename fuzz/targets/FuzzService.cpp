/*
 * Builds a status-200 service answer from the bytes and reads each of a fixed set of field names
 * from it, both as text and as number.
 */
#include <string>

#include "FuzzTargets.h"
#include "platform/kits/ServiceCall.h"

namespace fuzz {

int fuzzService(const std::uint8_t* data, std::size_t size) {
  const auto answer = kits::ServiceAnswer::of(200, std::string(reinterpret_cast<const char*>(data), size));
  for (const char* name : {"status", "message", "data", "signature", "expires", "error"}) {
    answer.text(name);
    answer.number(name);
  }
  return 0;
}

}  // namespace fuzz
