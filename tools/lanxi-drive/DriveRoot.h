#pragma once
#include <memory>

namespace ui {
class ViewController;
}

// The screen the driver starts with, made once after the window exists.
// A root that makes its own windows (the app's launch) returns null.
std::shared_ptr<ui::ViewController> makeDriveRoot();
