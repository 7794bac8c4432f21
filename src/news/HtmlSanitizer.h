#pragma once
#include <string>

// A piece of HTML from the portal, read by the web view's own parser and
// written out again without what could run code: script, iframe, frame,
// object and embed elements with all they hold, and every "on…" attribute.
// Comments and unknown tags go; the text of an unknown tag stays. The
// result is balanced, so it cannot close the elements around it.
std::string sanitizeHtmlFragment(const std::string& html);
