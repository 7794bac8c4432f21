#pragma once
#include <memory>

#include "platform/ui/View.h"

// What an empty list of the reader's own shows in its place: a picture in
// the middle and a grey line of text under it, over a view of the given
// height and the screen's width.
std::shared_ptr<ui::View> makeNoDataView(double height, const char* image, const char* text);
