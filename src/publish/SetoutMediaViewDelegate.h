#pragma once
#include "publish/SetoutMediaType.h"

// The compose screen's side of the toolbar: a tap on a media button or on
// the place row, with the number of files of that type the tip holds (0 for
// the place).
class SetoutMediaViewDelegate {
 public:
  virtual ~SetoutMediaViewDelegate() = default;
  virtual void didSelectedSetoutMediaWithType(SetoutMediaType type, int mediaFileCount) = 0;
};
