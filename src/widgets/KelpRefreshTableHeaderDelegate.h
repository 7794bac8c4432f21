#pragma once
#include <chrono>
#include <optional>

class KelpRefreshTableHeaderView;

// The list that owns a pull-to-refresh header.
class KelpRefreshTableHeaderDelegate {
 public:
  virtual ~KelpRefreshTableHeaderDelegate() = default;
  // The reader pulled past the trigger point and let go: start reloading.
  virtual void kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView& view) = 0;
  // Whether the owner is reloading now.
  virtual bool kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView& view) = 0;
};

// The optional question of the same owner: a list that keeps the date of
// its last refresh derives from this too; the header asks for it with a
// dynamic_cast and leaves the last-refresh text empty when it is missing.
class KelpRefreshTableHeaderLastUpdatedDelegate {
 public:
  virtual ~KelpRefreshTableHeaderLastUpdatedDelegate() = default;
  // None stands for "now".
  virtual std::optional<std::chrono::system_clock::time_point> kelpRefreshTableHeaderDataSourceLastUpdated(
      KelpRefreshTableHeaderView& view) = 0;
};
