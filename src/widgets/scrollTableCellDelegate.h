#pragma once
#include <memory>

#include "model/SrvData.h"

// The owner of a headline strip: opens the item whose picture was tapped.
class scrollTableCellDelegate {
 public:
  virtual ~scrollTableCellDelegate() = default;
  virtual void gotoDetailWithData(std::shared_ptr<SrvData> data) = 0;
};
