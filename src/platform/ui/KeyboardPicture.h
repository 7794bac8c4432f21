#pragma once
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"

namespace ui {

// Draws the on-screen keyboard into the rect (a pinyin layout: three rows
// of letters and a row with the space bar), so pictures of the screen show
// what the reader sees while typing.
void drawKeyboardPicture(graphics::Canvas& canvas, const graphics::Rect& frame);

}  // namespace ui
