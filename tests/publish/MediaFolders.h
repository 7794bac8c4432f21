#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"

// What the media folders hold, as the tests look at them.
namespace mediafolders {

// A media folder of the current data root ("audio_cache"), made or not.
inline std::string path(const std::string& folder) {
  return foundation::documentsDirectory() + "/quillon_cache_data/" + folder;
}

// The names of every file of the folder, temporaries included, in order.
inline std::vector<std::string> names(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path(folder), ec)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace mediafolders
