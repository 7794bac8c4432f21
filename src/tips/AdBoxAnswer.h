#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

// The tip page's advertisement: its picture and its link, as the portal
// answered them (a value that is not a text reads as empty). Nothing when
// the portal reports failure or sent no "data" object.
struct AdBoxAnswer {
  std::string imgUrl;
  std::string url;

  static std::optional<AdBoxAnswer> read(const std::optional<foundation::Json>& json);
};
