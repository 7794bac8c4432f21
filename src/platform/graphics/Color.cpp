#include "platform/graphics/Color.h"

namespace graphics {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

double component(std::string_view hex, std::size_t at) {
  unsigned value = 0;
  for (std::size_t i = at; i < at + 2 && i < hex.size(); ++i) {
    const int digit = hexDigit(hex[i]);
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  // Divided in single precision as the phone does, so colours match the
  // phone's bit for bit once widened.
  return static_cast<double>(static_cast<float>(value) / 255.0f);
}

}  // namespace

Color Color::fromHex(std::string_view hex, double alpha) {
  return {component(hex, 0), component(hex, 2), component(hex, 4), alpha};
}

}  // namespace graphics
