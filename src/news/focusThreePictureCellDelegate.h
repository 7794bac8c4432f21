#pragma once
#include <memory>

class SrvNewsData;

// The owner of a headline row of three pictures: opens the record whose
// picture was tapped.
class focusThreePictureCellDelegate {
 public:
  virtual ~focusThreePictureCellDelegate() = default;
  virtual void gotoDetailWithData(std::shared_ptr<SrvNewsData> record) = 0;
};
