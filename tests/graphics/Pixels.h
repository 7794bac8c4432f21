#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace graphics {

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

}  // namespace graphics

// Close within the tolerance on every component; clear pixels match any
// clear colour.
inline ::testing::AssertionResult colorNear(const graphics::Color& got, const graphics::Color& want,
                                            double tolerance = 1.5 / 255) {
  const bool bothClear = got.alpha <= tolerance && want.alpha <= tolerance;
  if (bothClear || (std::abs(got.red - want.red) <= tolerance && std::abs(got.green - want.green) <= tolerance &&
                    std::abs(got.blue - want.blue) <= tolerance && std::abs(got.alpha - want.alpha) <= tolerance)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The pixel under a point (in points) of the image.
inline graphics::Color pixelAtPoint(const graphics::Image& image, double x, double y) {
  return image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}
