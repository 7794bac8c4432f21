#include "FuzzTargets.h"
#include "api/SrvRespMsg.h"

namespace fuzz {
namespace {

// Reads one answer with the base parse and both envelope forms.
class EnvelopeReader : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(EnvelopeReader)
  void read(const std::string& text) {
    const auto answer = parseJsonWithJsonString(text, 200, kNoFailure);
    readSysParamEnvelope(answer);
    readErrCodeEnvelope(answer);
  }
};

}  // namespace

int fuzzEnvelope(const std::uint8_t* data, std::size_t size) {
  EnvelopeReader().read(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

}  // namespace fuzz
