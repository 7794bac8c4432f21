#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kits/VexoLoginDelegate.h"

namespace kits {

struct ServiceAnswer;

// What a login asks for and who gets the answers.
struct VexoLoginParam {
  std::string appId;
  std::uint32_t sigBitmap = 0;
  std::weak_ptr<VexoLoginDelegate> delegate;
};

// What the kit made of a return URL.
struct VexoLoginUrlResult {
  int result = -1;
  int action = 0;
  std::uint64_t account = 0;
};

// The account service's answer to a signatures request: code 0 with the
// signatures and the basic information, or a failure's code (never 0) and
// message.
struct VexoSignaturesAnswer {
  int code = -1;
  std::string message;
  std::vector<VexoSignature> signatures;
  VexoBasicInfo info;
};

// The account login kit: the login happens in the account app, which
// comes back through the app's return scheme; the kit then exchanges the
// signed-in account for its signatures at the account service. Main
// thread only.
class VexoLoginKit {
 public:
  // The account app's own scheme.
  static constexpr const char* kAccountAppScheme = "vexologin";
  // Actions of a return URL.
  static constexpr int kActionLogin = 1;
  static constexpr int kActionCancel = 2;
  static constexpr int kActionFailed = 3;

  explicit VexoLoginKit(std::string basicInfo);

  const std::string& basicInfo() const { return basicInfo_; }
  void setFaceImageType(int type) { faceImageType_ = type; }
  int faceImageType() const { return faceImageType_; }
  void setLogLevel(int level) { logLevel_ = level; }
  int logLevel() const { return logLevel_; }

  // Opens the account app; 0 when the login started.
  int startLogin(const VexoLoginParam& param, const std::string& returnScheme);
  // Reads the account app's answer. Only the answer to the login this kit
  // started counts; any other URL gives result -1 and action 0.
  VexoLoginUrlResult handleURL(const std::string& url, const VexoLoginParam& param);
  std::optional<VexoLoginUser> lastLoginUser() const { return lastUser_; }
  // Asks the account service for the user's signatures and basic
  // information; the answer comes to the delegate. 0 when it started.
  int getSignatures(const VexoLoginUser& user, const std::string& appId, std::uint32_t sigBitmap,
                    std::weak_ptr<VexoLoginDelegate> delegate, int tag = 0);
  // Reads the account service's answer for `user`: an answer for another
  // account is a failure.
  static VexoSignaturesAnswer readSignatures(const ServiceAnswer& answer, const VexoLoginUser& user);

 private:
  std::string basicInfo_;
  int faceImageType_ = 0;
  int logLevel_ = 0;
  std::string pendingScheme_;
  std::string pendingState_;
  std::optional<VexoLoginUser> lastUser_;
};

}  // namespace kits
