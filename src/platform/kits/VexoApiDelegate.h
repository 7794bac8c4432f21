#pragma once
#include <string>

namespace kits {

// A request the Vexo app sends the app (none today) or its answer to a share.
struct VexoRequest {
  std::string type;
};

struct VexoResponse {
  std::string type;    // "share"
  int result = -1;     // 0 shared, -4 the reader cancelled, other failures
  std::string errorDescription;
};

// The receiver of what the Vexo app sends back, on the main thread. Every
// operation is optional.
class VexoApiDelegate {
 public:
  virtual ~VexoApiDelegate() = default;
  virtual void onReq(const VexoRequest& /*request*/) {}
  virtual void onResp(const VexoResponse& /*response*/) {}
  virtual void isOnlineResponse(const VexoResponse& /*response*/) {}
};

}  // namespace kits
