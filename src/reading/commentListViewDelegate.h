#pragma once

// What the comment table asks of its owner: the next page, once for each
// page it has shown.
class commentListViewDelegate {
 public:
  virtual ~commentListViewDelegate() = default;
  virtual void loadMore() = 0;
};
