#pragma once
#include <memory>

class SrvCommentData;

// Who hears of a tap on a comment row's article line.
class commentCellDelegate {
 public:
  virtual ~commentCellDelegate() = default;
  virtual void gotoDetailNewsWithData(const std::shared_ptr<SrvCommentData>& /*data*/) {}
};
