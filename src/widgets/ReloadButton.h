#pragma once
#include <memory>

#include "platform/ui/Button.h"

// The button a reading screen shows in the middle of its page when its
// request failed: "重新加载", white with a grey hairline border. The
// screen gives it its action.
std::shared_ptr<ui::Button> makeReloadButton();
