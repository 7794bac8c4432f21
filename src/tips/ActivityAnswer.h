#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

// The tip page's activity: its title and link while the portal says it
// runs ("status" 1, as a number or as text). Nothing when it does not, or
// the answer is no object.
struct ActivityAnswer {
  std::string title;
  std::string url;

  static std::optional<ActivityAnswer> read(const std::optional<foundation::Json>& json);
};
