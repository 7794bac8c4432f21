#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ScopedSetting.h"

// A fresh LANXI_HOME for one test, removed afterwards; the previous value
// comes back when it goes.
class TempHome {
 public:
  TempHome() : path_(madeFolder()), setting_("LANXI_HOME", path_) {}
  ~TempHome() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  static std::string madeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-test-XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  std::string path_;
  ScopedSetting setting_;
};
