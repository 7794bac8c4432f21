/*
 * Forwards the app's hex colour strings to the platform's hex parser.
 */
#include "widgets/ColorExtend.h"

graphics::Color getColor(std::string_view hex) { return graphics::Color::fromHex(hex); }

graphics::Color getColor(std::string_view hex, double alpha) { return graphics::Color::fromHex(hex, alpha); }
