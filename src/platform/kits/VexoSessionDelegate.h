#pragma once
#include <string>

namespace kits {

// An answer of the Vexo app to a share made under an authorization.
struct VexoShareResponse {
  int retCode = -1;
  std::string message;
};

// The receiver of a Vexo authorization's answers, on the main thread.
// Every operation is optional.
class VexoSessionDelegate {
 public:
  virtual ~VexoSessionDelegate() = default;
  virtual void norvaleDidLogin() {}
  virtual void norvaleDidNotLogin(bool /*cancelled*/) {}
  virtual void norvaleDidNotNetWork() {}
  virtual void getUserInfoResponse(const std::string& /*nickname*/) {}
  virtual void addShareResponse(const VexoShareResponse& /*response*/) {}
};

}  // namespace kits
