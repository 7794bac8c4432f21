#pragma once
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

// The size the text needs in the font within the box, wrapped at words,
// fractions of a point kept; lines below the box's height are not counted
// (the first always is). The same layout draws labels, so a label of this
// size shows what was measured. Callers pass a line-break mode as the
// phone's text measuring takes one, but measuring always wraps at words.
graphics::Size sizeWithFontt(const std::string& text, const graphics::Font& font,
                             graphics::Size constrainedToSize, int lineBreakMode);
