/*
 * Builds the alert window's full-size black dimming view, added at alpha 0 so it starts clear.
 */
#include "widgets/KeshWindow.h"

KeshWindow::KeshWindow(const graphics::Rect& frame) : ui::Window(frame) { backvinit(); }

void KeshWindow::backvinit() {
  backVIEW_ = std::make_shared<ui::View>(bounds());
  backVIEW_->setBackgroundColor(graphics::Color::black());
  backVIEW_->setAlpha(0);
  addSubview(backVIEW_);
}
