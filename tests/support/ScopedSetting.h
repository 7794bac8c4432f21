#pragma once
#include <string>

#include "platform/foundation/Settings.h"

// A setting given a value for one scope (an empty one unsets it); the value
// it had before comes back when the scope ends.
class ScopedSetting {
 public:
  ScopedSetting(const char* name, const std::string& value) : name_(name), previous_(foundation::setting(name, "")) {
    foundation::changeSetting(name, value);
  }
  ~ScopedSetting() { foundation::changeSetting(name_, previous_); }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  const char* name_;
  std::string previous_;
};
