#pragma once
#include <string_view>

namespace graphics {

// A device-RGB colour, components 0…1, not premultiplied.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  friend bool operator==(const Color&, const Color&) = default;

  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  static Color gray() { return {0.5, 0.5, 0.5, 1}; }
  static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
  static Color fromWhite(double white, double alpha = 1) { return {white, white, white, alpha}; }

  // Six hexadecimal digits "rrggbb", either case; characters after the sixth
  // are ignored. Each pair is read by its leading hex digits, so a pair that
  // is not hexadecimal, or missing because the text is short, reads as 0.
  static Color fromHex(std::string_view hex, double alpha = 1);

  Color withAlpha(double a) const { return {red, green, blue, a}; }
  bool isClear() const { return alpha <= 0; }
};

}  // namespace graphics
