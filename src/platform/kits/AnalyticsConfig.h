#pragma once
#include <functional>
#include <string>

namespace kits {

// How the analytics client reports; set before it starts.
class AnalyticsConfig {
 public:
  static AnalyticsConfig& defaultConfig();

  bool smartReporting = false;
  int reportStrategy = 0;
  // Told about a crash report the client found; the client captures none
  // of its own today, so this is kept for when it does.
  std::function<void(const std::string&)> crashCallback;
  bool debugEnabled = false;

  void reset() { *this = AnalyticsConfig{}; }
};

}  // namespace kits
