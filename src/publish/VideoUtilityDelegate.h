#pragma once
#include <memory>
#include <string>

namespace media {
class AssetExportSession;
}

// The owner of a VideoUtility hears of each export's end, whatever its
// status (3 completed, 4 failed, 5 cancelled; a failure's text in the
// session's error), with the MP4's full path. On the main thread.
class VideoUtilityDelegate {
 public:
  virtual ~VideoUtilityDelegate() = default;
  virtual void encodeToMp4WithExportSession(const std::shared_ptr<media::AssetExportSession>& exportSession,
                                            const std::string& mp4FilePath) = 0;
};
