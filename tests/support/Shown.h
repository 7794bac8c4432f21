#pragma once
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "widgets/XYTipView.h"

namespace harness {

// The messages of the alerts on screen, oldest first.
inline std::vector<std::string> alertMessages() {
  std::vector<std::string> messages;
  for (const auto& alert : ui::AlertView::visibleAlerts()) messages.push_back(alert->message());
  return messages;
}

// Every toast shown or waiting, oldest first.
inline std::vector<std::string> toasts() {
  std::vector<std::string> titles;
  auto tipView = XYTipView::sharedInstance();
  if (tipView->tipping() && tipView->currentTipModel()) titles.push_back(tipView->currentTipModel()->title());
  for (const auto& model : tipView->tipModelQueue()) titles.push_back(model->title());
  return titles;
}

}  // namespace harness
