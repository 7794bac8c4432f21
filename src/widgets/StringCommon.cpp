/*
 * Measures text within the box; the line-break mode argument is ignored.
 */
#include "widgets/StringCommon.h"

#include "platform/graphics/Text.h"

graphics::Size sizeWithFontt(const std::string& text, const graphics::Font& font,
                             graphics::Size constrainedToSize, int /*lineBreakMode*/) {
  return graphics::measureText(text, font, constrainedToSize, {});
}
