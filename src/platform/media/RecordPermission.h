#pragma once
#include <functional>

namespace media {

// The microphone permission, from LANXI_MIC_PERMISSION: granted unless it
// says "denied". As on the phone, the answer comes on another thread; the
// caller moves to the main thread itself.
void requestRecordPermission(std::function<void(bool granted)> answer);

}  // namespace media
