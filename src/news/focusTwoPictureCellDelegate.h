#pragma once
#include <memory>

class SrvNewsData;

// The owner of a headline row of two pictures: opens the record whose
// picture was tapped.
class focusTwoPictureCellDelegate {
 public:
  virtual ~focusTwoPictureCellDelegate() = default;
  virtual void gotoDetailWithData(std::shared_ptr<SrvNewsData> record) = 0;
};
