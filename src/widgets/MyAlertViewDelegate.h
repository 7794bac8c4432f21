#pragma once

class MyAlertView;

// The owner of a button-list popup. Both operations are optional.
class MyAlertViewDelegate {
 public:
  virtual ~MyAlertViewDelegate() = default;
  // A row was chosen; the popup closes right after.
  virtual void myAlertView(MyAlertView& /*alertView*/, long /*clickedRowAtIndex*/) {}
  // The reader touched beside the list; the popup has closed.
  virtual void myAlertViewCancel(MyAlertView& /*alertView*/) {}
};
