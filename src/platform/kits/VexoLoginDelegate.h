#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kits {

// The account the login kit signed in.
struct VexoLoginUser {
  std::uint64_t account = 0;
};

// One named signature of a signed-in account; `value` holds its bytes.
struct VexoSignature {
  std::string name;
  std::string desc;
  std::string key;
  std::string value;
};

struct VexoBasicInfo {
  std::uint32_t account = 0;
  std::string nickname;
  std::string avatarUrl;
};

// The receiver of the account login kit's answers, on the main thread.
// Every operation is optional.
class VexoLoginDelegate {
 public:
  virtual ~VexoLoginDelegate() = default;
  virtual void onLoginSuccess(const VexoLoginUser& /*user*/, const std::vector<VexoSignature>& /*signatures*/,
                              const VexoBasicInfo& /*info*/, int /*tag*/) {}
  virtual void onLoginFailed(const VexoLoginUser& /*user*/, int /*resultCode*/, const std::string& /*errorInfo*/,
                             int /*tag*/) {}
  virtual void onQuickLoginFailed(const VexoLoginUser& /*user*/, int /*resultCode*/,
                                  const std::string& /*errorInfo*/, int /*tag*/) {}
  virtual void onCloseWebView(int /*code*/) {}
  virtual void onGetSmsCode(const VexoLoginUser& /*user*/, int /*tag*/) {}
  virtual void onSmsVerification(const VexoLoginUser& /*user*/, int /*tag*/) {}
  virtual void onWebVerification(const VexoLoginUser& /*user*/, int /*tag*/) {}
  virtual void onQuickLoginEnd(const VexoLoginUser& /*user*/, int /*tag*/) {}
};

}  // namespace kits
