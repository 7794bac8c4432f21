#pragma once
#include <memory>
#include <string>

class SrvDisCloseData;

// The owner of the tips list: what the list cannot do itself. Every
// operation is optional.
class DiscloseViewDelegate {
 public:
  virtual ~DiscloseViewDelegate() = default;
  virtual void gotoDetailViewWithData(std::shared_ptr<SrvDisCloseData> /*tip*/) {}
  // The footer wants the next page.
  virtual void loadMore() {}
  // The pull-to-refresh header triggered.
  virtual void kelpRefreshView() {}
  virtual void gotoSearchResultVC(const std::string& /*keyWord*/) {}
  // Search editing wants the list below the search bar dimmed, or no more.
  virtual void showMaskView(bool /*show*/) {}
};
