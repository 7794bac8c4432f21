/*
 * Holds the analytics client's reporting options in one instance that every caller shares.
 */
#include "platform/kits/AnalyticsConfig.h"

namespace kits {

// The function-local static is built on the first call, and every later call returns that same
// object.
AnalyticsConfig& AnalyticsConfig::defaultConfig() {
  static AnalyticsConfig config;
  return config;
}

}  // namespace kits
