/*
 * Cuts text to its first kShownTextUnits UTF-16 units through the platform helper.
 */
#include "widgets/ShownText.h"

#include "platform/foundation/Text.h"

std::string shownText(std::string_view text) { return foundation::utf16Prefix(text, kShownTextUnits); }
