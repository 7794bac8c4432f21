/*
 * The first byte picks one of the fuzzed response types, and building it must succeed. The
 * remaining bytes are then parsed as a status-200 answer with no transport failure.
 */
#include "FuzzTargets.h"
#include "api/SrvMsgPairing.h"

namespace fuzz {

int fuzzResponses(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& responses = fuzzedResponses();
  auto resp = makeResponse(responses[data[0] % responses.size()]);
  if (!resp) std::abort();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  resp->parseJsonWithJsonString(text, 200, SrvRespMsg::kNoFailure);
  return 0;
}

}  // namespace fuzz
