#pragma once
#include <memory>

class SrvNewsData;

// The owner of the news list: what the list asks of it.
class newsViewDelegate {
 public:
  virtual ~newsViewDelegate() = default;
  virtual void gotoDetailViewWithData(std::shared_ptr<SrvNewsData> item) = 0;
  // The footer wants the next page.
  virtual void loadMore() = 0;
  // The pull-to-refresh header triggered.
  virtual void reloadByPull() = 0;
};
