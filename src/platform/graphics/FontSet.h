#pragma once
#include <pango/pango.h>

#include "platform/graphics/Font.h"

// Internal to graphics: the per-thread Pango context on the app's pinned
// font set. Not for use outside this folder.
namespace graphics::detail {

// This thread's context: unhinted, 1 unit = 1 point, glyph positions not
// rounded, so layouts do not depend on the scale they are drawn at. Pango
// font maps are not thread-safe; each thread gets its own over one shared
// font configuration.
PangoContext* threadContext();
// This thread's reusable layout on that context.
PangoLayout* threadLayout();

// Free with pango_font_description_free.
PangoFontDescription* newFontDescription(const Font& font);

}  // namespace graphics::detail
