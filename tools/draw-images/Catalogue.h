#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Painter.h"

// One picture the app ships: its resource name, its size in points and how
// it is drawn.
struct Picture {
  std::string name;
  graphics::Size size;
  std::function<void(Painter&)> draw;
};

// Every picture the screens ask for by name.
const std::vector<Picture>& catalogue();
