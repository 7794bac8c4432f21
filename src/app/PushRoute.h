#pragma once
#include <string>

#include "platform/foundation/Json.h"

// What a push message asks the app to open: a news item ("xw"), a tip
// ("bl"), and whether to check for a new version ("version"); a value that
// is no text, or an empty one, asks for nothing.
struct PushRoute {
  std::string newsId;
  std::string tipId;
  bool checkVersion = false;

  static PushRoute read(const foundation::Json& userInfo);
};
