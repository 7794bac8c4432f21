#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// A fresh LANXI_HOME for one test, removed afterwards; the previous value
// comes back when it goes.
class TempHome {
 public:
  TempHome() {
    if (const char* old = std::getenv("LANXI_HOME")) previous_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    setenv("LANXI_HOME", path_.c_str(), 1);
  }
  ~TempHome() {
    if (previous_) {
      setenv("LANXI_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("LANXI_HOME");
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> previous_;
};
