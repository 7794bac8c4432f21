#pragma once
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace ui {

// The look a bar gives its titles; an attribute left unset keeps the bar's
// default.
struct TextAttributes {
  std::optional<graphics::Font> font;
  std::optional<graphics::Color> color;

  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

}  // namespace ui
