#pragma once

namespace ui {

// The owner of an action sheet, told which button the reader pressed. The
// sheet passes itself when it has an identity worth passing, else null.
class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void actionSheet(void* /*actionSheet*/, int /*clickedButtonAtIndex*/) {}
};

}  // namespace ui
