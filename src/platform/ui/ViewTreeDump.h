#pragma once
#include <string>

#include "platform/foundation/Json.h"
#include "platform/graphics/Color.h"

namespace ui {

class View;

// A view tree as JSON, for tests, the driver and people: per view its
// class, frame, the text it shows, colours, hidden, alpha, tag and
// subviews (model values, as the program set them).
foundation::Json dumpViewTree(const View& root);
// Every shown window, bottom first, with its level and whether it is key.
foundation::Json dumpScreen();
// "rrggbb", or "rrggbbaa" when not opaque.
std::string colorText(graphics::Color color);

}  // namespace ui
