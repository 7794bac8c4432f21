/*
 * Tracks one entry per view, found by a linear search over weak pointers, each marked as used in
 * the current frame; endFrame removes entries whose view is gone, and unused ones only after a
 * frame drawn whole, then clears every mark.
 */
#include "platform/ui/KeptScrollPixels.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

KeptScrollPixels::Entry& KeptScrollPixels::entryFor(const View& view) {
  for (Entry& entry : entries_)
    if (entry.view.lock().get() == &view) {
      entry.used = true;
      return entry;
    }
  Entry& entry = entries_.emplace_back();
  entry.view = view.weak_from_this();
  entry.used = true;
  return entry;
}

void KeptScrollPixels::endFrame() {
  std::erase_if(entries_, [this](const Entry& e) { return e.view.expired() || (!e.used && frame_.drawnWhole); });
  for (Entry& entry : entries_) entry.used = false;
}

}  // namespace ui
