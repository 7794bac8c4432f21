#pragma once
#include <memory>
#include <string>

#include "platform/kits/VexoApiDelegate.h"

namespace kits {

// A link to share: the page, its title and description, and a preview as
// a picture URL or as picture bytes.
struct VexoNewsObject {
  std::string url;
  std::string title;
  std::string description;
  std::string previewImageUrl;
  std::string previewImageData;

  static VexoNewsObject withPreviewUrl(std::string url, std::string title, std::string description,
                                       std::string previewImageUrl);
  static VexoNewsObject withPreviewData(std::string url, std::string title, std::string description,
                                        std::string previewImageData);
};

struct VexoSendRequest {
  VexoNewsObject message;
};

enum class VexoSendResult {
  success = 0,
  notInstalled = 1,
  contentInvalid = 5,
  appNotRegistered = 6,
};

// The Vexo sharing kit's share interface: sends a link to a Vexo chat or to
// Vexo space through the Vexo app, which answers through the app's return
// scheme "vexo<appid>". Main thread only.
class VexoApi {
 public:
  static constexpr const char* kVexoAppScheme = "vexoapi";
  // Preview bytes travel in the URL; larger ones are refused.
  static constexpr std::size_t kMaxPreviewBytes = 256 * 1024;

  static void registerApp(const std::string& appId);
  static std::string returnScheme(const std::string& appId);
  static bool isVexoInstalled();

  static VexoSendResult sendReq(const VexoSendRequest& request);
  static VexoSendResult sendReqToSpace(const VexoSendRequest& request);
  // Takes an answer of the Vexo app to a share of ours; false for any
  // other URL.
  static bool handleOpenURL(const std::string& url, const std::weak_ptr<VexoApiDelegate>& delegate);
  // Forgets the registration and pending shares (between tests).
  static void reset();

 private:
  static VexoSendResult send(const VexoSendRequest& request, const char* destination);
};

}  // namespace kits
