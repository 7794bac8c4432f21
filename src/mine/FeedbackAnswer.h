#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

// The portal's answer to a feedback post: saved ("state" 1), refused with
// its message ("mess", empty when it sent none), or unreadable when it is
// no JSON object.
struct FeedbackAnswer {
  enum class Outcome { unreadable, saved, refused };
  Outcome outcome = Outcome::unreadable;
  std::string message;

  static FeedbackAnswer read(const std::optional<foundation::Json>& json);
};
