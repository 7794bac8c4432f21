#pragma once
#include <memory>

class SrvDisCloseData;

// The owner of the reader's own tips list.
class MyDiscloseViewDelegate {
 public:
  virtual ~MyDiscloseViewDelegate() = default;
  virtual void gotoDetailViewWithData(const std::shared_ptr<SrvDisCloseData>&) {}
  virtual void loadMore() {}
};
