/*
 * Reads the advertisement answer as a JSON container and aborts when its picture address or link
 * is longer than the input text.
 */
#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/Json.h"
#include "tips/AdBoxAnswer.h"

namespace fuzz {

int fuzzAdBox(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto answer = AdBoxAnswer::read(foundation::parseJsonContainer(text))) {
    if (answer->imgUrl.size() > size || answer->url.size() > size) std::abort();
  }
  return 0;
}

}  // namespace fuzz
