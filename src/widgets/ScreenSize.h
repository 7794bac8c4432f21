#pragma once
#include "platform/ui/Screen.h"

// The app lays its screens out against W, the width of the main screen's
// application frame, and H, the height of the main screen's bounds, both
// read anew wherever they are used.
inline double screenWidth() { return ui::Screen::main().applicationFrame().width(); }
inline double screenHeight() { return ui::Screen::main().bounds().height(); }
