/*
 * Answers the microphone permission from a setting, always calling back on a newly detached thread
 * rather than the caller's.
 */
#include "platform/media/RecordPermission.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

namespace media {

void requestRecordPermission(std::function<void(bool granted)> answer) {
  const bool granted = foundation::setting("LANXI_MIC_PERMISSION", "granted") != "denied";
  foundation::detachNewThread([answer = std::move(answer), granted] { answer(granted); });
}

}  // namespace media
