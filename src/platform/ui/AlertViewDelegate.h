#pragma once

namespace ui {

class AlertView;

// Told which button of an alert the reader tapped, before it closes.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView& alertView, int buttonIndex) = 0;
};

}  // namespace ui
