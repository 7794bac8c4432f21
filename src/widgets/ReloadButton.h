#pragma once
#include <memory>

#include "platform/ui/Button.h"

// The button a reading screen shows in the middle of its page when its
// request failed: "重新加载", white with a grey hairline border, its top
// this many points above the middle of the screen below the status bar
// (the screens place it 60 or 80 up). The screen gives it its action.
std::shared_ptr<ui::Button> makeReloadButton(double aboveMiddle);
