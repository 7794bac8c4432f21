#pragma once
#include <string>

// A piece of HTML from the portal, read with the web view's bounds and
// written out again without what could run code or reach past the piece:
// script, iframe, frame, object and embed elements with all they hold,
// every "on…" attribute, and every style outside the safe list (nothing
// that takes the piece out of the page's flow or fetches more than a
// picture over http(s)). Comments and unknown tags go; the text of an
// unknown tag stays. The result is balanced, so it cannot close the
// elements around it.
std::string sanitizeHtmlFragment(const std::string& html);
// A whole page from the portal, cleaned as a piece is: its head (title,
// style sheets) is kept, its style sheets cut to the safe list.
std::string sanitizeHtmlPage(const std::string& html);
