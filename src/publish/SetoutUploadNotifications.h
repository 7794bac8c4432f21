#pragma once
#include <any>

#include "platform/foundation/NotificationCenter.h"

// The attachment strip announces each new count of a kind of attachment
// under these names; the compose toolbar shows them in its badges. The
// object is the count as an int (1 or 0 for the voice clip), not the
// sender, so both sides go through the two helpers below.
inline constexpr const char* kSetoutUploadImageCountChange = "SetoutUploadImageCountChange";
inline constexpr const char* kSetoutUploadVideoCountChange = "SetoutUploadVideoCountChange";
inline constexpr const char* kSetoutUploadAudioCountChange = "SetoutUploadAudioCountChange";

inline void postSetoutUploadCount(const char* name, int count) {
  foundation::NotificationCenter::defaultCenter().post(name, count);
}

// A notification without a count (or with anything else) counts 0.
inline int setoutUploadCount(const foundation::Notification& notification) {
  const int* count = std::any_cast<int>(&notification.object);
  return count ? *count : 0;
}
