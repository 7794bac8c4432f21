#pragma once
#include <memory>

#include "platform/ui/Window.h"

// The full-screen window an alert shows in, dimming everything below it.
// While the alert shows, the window keeps it alive and the alert keeps the
// window: a caller may show an alert and let go of it; the alert's clean-up
// breaks the cycle.
class KeshWindow : public ui::Window {
 public:
  explicit KeshWindow(const graphics::Rect& frame);

  // Builds the black dimming view over the whole window, transparent at first.
  void backvinit();

  const std::shared_ptr<void>& parasiteObject() const { return parasiteObject_; }
  void setParasiteObject(std::shared_ptr<void> object) { parasiteObject_ = std::move(object); }
  const std::shared_ptr<ui::View>& backVIEW() const { return backVIEW_; }
  void setBackVIEW(std::shared_ptr<ui::View> view) { backVIEW_ = std::move(view); }

 private:
  std::shared_ptr<void> parasiteObject_;
  std::shared_ptr<ui::View> backVIEW_;
};
