/*
 * Scans the feed's entries in order and returns the first object whose height matches, taking its
 * link, picture and optional delay.
 */
#include "shell/SplashEntry.h"

std::optional<SplashEntry> SplashEntry::pick(const std::vector<foundation::Json>& entries, int wantedHeight) {
  for (const auto& entry : entries) {
    // Entries that are not objects are skipped, not treated as errors.
    if (!entry.is_object() || foundation::readIntegerCode(foundation::member(entry, "height")) != wantedHeight) continue;
    SplashEntry picked{foundation::textMember(entry, "link"), foundation::textMember(entry, "picScr")};
    if (const foundation::Json* delay = foundation::member(entry, "delay")) {
      picked.delay = static_cast<int>(foundation::readIntegerCode(delay));
    }
    return picked;
  }
  return std::nullopt;
}
