#pragma once
#include <string>

namespace ui {
class ViewFinder;
}

// `scrollto <text>`: scrolls the scroll view or table that will hold the
// text (the one around it when it is already made but out of sight, else
// the largest one that shows) a screenful at a time, towards it when its
// place is known, else onwards and then back, until its centre shows on
// the screen. At the end of the content it waits a moment for a next page;
// it gives up after a bounded number of steps.
bool scrollUntilShown(const ui::ViewFinder& finder, const std::string& text, std::string& error);
