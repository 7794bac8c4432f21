#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "widgets/CircleView.h"
#include "widgets/KelpRefreshState.h"
#include "widgets/KelpRefreshTableHeaderDelegate.h"

// The pull-to-refresh header of the paged lists. It sits behind the list's
// table, follows the table through the entry points the list calls from
// its scroll callbacks, and tells the list when the reader pulled far
// enough and let go.
class KelpRefreshTableHeaderView : public ui::View {
 public:
  using Date = std::chrono::system_clock::time_point;

  // How far a pull must go (points) to refresh on release.
  static constexpr double kTriggerDistance = 65;
  // The top inset that keeps the header in view while loading.
  static constexpr double kLoadingInset = 60;

  explicit KelpRefreshTableHeaderView(const graphics::Rect& frame);

  std::shared_ptr<KelpRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<KelpRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

  KelpRefreshState state() const { return state_; }
  void setState(KelpRefreshState state);

  const std::optional<Date>& lastDate() const { return lastDate_; }
  void setLastDate(std::optional<Date> date) { lastDate_ = date; }

  const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
  const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
  const std::shared_ptr<CircleView>& circleView() const { return circleView_; }

  // Fed from the table's will-begin-dragging, did-scroll and
  // did-end-dragging callbacks.
  void kelpRefreshScrollViewWillBeginScroll(ui::ScrollView& scrollView);
  void kelpRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
  void kelpRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
  // The reload has ended: the table goes back to rest.
  void kelpRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
  // The tips list's end of a reload: its search bar stays just out of
  // sight at offset 44, and the inset waits for the next drag.
  void kelpRefreshScrollViewDataSourceDidFinishedLoadingDisClose(ui::ScrollView& scrollView);

  void refreshLastUpdatedDate();

 private:
  bool delegateIsLoading();
  // The ring keeps spinning until the table has moved back.
  void stopRingAfterDelay();

  std::weak_ptr<KelpRefreshTableHeaderDelegate> delegate_;
  KelpRefreshState state_ = KelpRefreshNormal;
  std::shared_ptr<ui::Label> lastUpdatedLabel_;
  std::shared_ptr<ui::Label> statusLabel_;
  std::shared_ptr<CircleView> circleView_;
  std::optional<Date> lastDate_;
};
