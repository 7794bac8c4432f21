#pragma once
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/media/LibraryAsset.h"

namespace media {

struct CameraItem {
  std::string path;
  AssetType type;
};

// What the camera stand-in films: files queued by tests and the driver,
// then those of the folder LANXI_CAMERA_FEED names, in name order. Each is
// taken once. Main thread only.
class CameraFeed {
 public:
  static CameraFeed& shared();

  // False, and nothing queued, for a file that is neither photo nor video
  // by its extension.
  bool queue(const std::string& path);
  // Something may be filmed: items are queued or the feed folder exists.
  bool isAvailable() const;
  // The next item not yet taken whose kind is one of these.
  std::optional<CameraItem> peek(const std::vector<AssetType>& kinds) const;
  void take(const std::string& path);
  // Forgets the queue and what was taken (between tests).
  void reset();

 private:
  std::deque<std::string> queued_;
  std::set<std::string> taken_;
};

}  // namespace media
