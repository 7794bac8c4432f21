#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

// The splash feed's advertisement for this screen: the first entry made for
// the wanted height ("height"), with its link ("link"), its picture
// ("picScr") and the seconds it shows ("delay", 3 when it sends none).
// Nothing when no entry is made for that height.
struct SplashEntry {
  std::string link;
  std::string picture;
  int delay = 3;

  static std::optional<SplashEntry> pick(const std::vector<foundation::Json>& entries, int wantedHeight);
};
