#pragma once
#include <string>

namespace kits {

// The ids, keys and addresses the outside services gave the app. Each is a
// setting (LANXI_…) whose default is the built-in value, so a deployment or
// a test can replace it.
class KitConfig {
 public:
  // Where the services' stand-ins live, ending in "/".
  static std::string servicesUrl();
  static std::string loginAppId();
  static std::string vexoAppId();
  static std::string murmelAppId();
  static std::string weiboAppKey();
  static std::string weiboRedirectUri();
  static std::string analyticsAppKey();
  static std::string pushAccessId();
  static std::string pushAccessKey();
  static std::string mapApiKey();
  // Whether the Vexo and Murmel apps are on this device (the stand-ins
  // install themselves only then).
  static bool vexoInstalled();
  static bool murmelInstalled();
  // The account the stand-in account app signs in.
  static std::string standInAccount();
};

}  // namespace kits
