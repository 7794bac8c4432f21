#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/kits/MurmelApiDelegate.h"

namespace kits {

struct MurmelMediaMessage {
  std::string title;
  std::string description;
  std::string webpageUrl;
  // PNG bytes of the thumbnail, made small by setThumbImage.
  std::string thumbData;

  // Scales the picture down to at most kThumbSide points a side.
  void setThumbImage(const graphics::Image& image);
  static constexpr double kThumbSide = 100;
};

enum class MurmelScene { session = 0, timeline = 1 };

struct MurmelSendRequest {
  bool bText = false;
  std::string text;  // when bText
  MurmelMediaMessage message;
  MurmelScene scene = MurmelScene::session;
};

// The Murmel sharing kit: sends a web page to the Murmel chat or moments
// through the Murmel app, which answers through "mm<appid>". Main thread
// only.
class MurmelApi {
 public:
  static constexpr const char* kMurmelAppScheme = "murmel";

  static bool registerApp(const std::string& appId);
  static std::string returnScheme(const std::string& appId);
  static bool isMurmelInstalled();
  static bool isMurmelAppSupportApi();
  // False when nothing was sent (not registered, no Murmel app, nothing to send).
  static bool sendReq(const MurmelSendRequest& request);
  // Takes an answer of the Murmel app to a share of ours; false for any
  // other URL.
  static bool handleOpenURL(const std::string& url, const std::weak_ptr<MurmelApiDelegate>& delegate);
  static void reset();
};

}  // namespace kits
