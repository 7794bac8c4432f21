#pragma once
#include <string>

namespace kits {

struct MurmelRequest {
  std::string type;
};

// The Murmel app's answer to a share: 0 sent, -2 the reader cancelled,
// other failures.
struct MurmelResponse {
  int errCode = -1;
  std::string errStr;
};

// The receiver of what the Murmel app sends back, on the main thread.
class MurmelApiDelegate {
 public:
  virtual ~MurmelApiDelegate() = default;
  virtual void onReq(const MurmelRequest& /*request*/) {}
  virtual void onResp(const MurmelResponse& /*response*/) {}
};

}  // namespace kits
