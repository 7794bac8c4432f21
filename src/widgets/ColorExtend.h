#pragma once
#include <string_view>

#include "platform/graphics/Color.h"

// The app writes its colours as six lower-case hexadecimal digits without a
// prefix ("34adff" is its blue); an unreadable pair reads as 0.
graphics::Color getColor(std::string_view hex);
graphics::Color getColor(std::string_view hex, double alpha);
