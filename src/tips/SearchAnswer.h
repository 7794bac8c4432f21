#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "model/SrvDisCloseData.h"
#include "platform/foundation/Json.h"

// One page of the tip search's answer: the total number of hits and this
// page's hits as tip records. Nothing when the portal reports failure or
// sent no object.
struct SearchAnswer {
  static constexpr std::size_t kPageSize = 20;

  long long count = 0;
  std::vector<std::shared_ptr<SrvDisCloseData>> hits;

  static std::optional<SearchAnswer> read(const std::optional<foundation::Json>& json);
};
