#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/media/AssetsGroup.h"

namespace media {

// The photo library: the folder PhotoLibrary under the data root, one
// subfolder per album. The camera roll ("相机胶卷", kind saved photos) comes
// first, the other albums (kind album) by name. The root is looked up at
// every enumeration, so a library object may live for the whole process.
class AssetsLibrary {
 public:
  static constexpr const char* kCameraRollName = "相机胶卷";
  // Called with each album of the asked kinds, then once with null.
  using GroupBlock = std::function<void(std::shared_ptr<AssetsGroup> group)>;
  using FailureBlock = std::function<void(const std::string& error)>;

  // The library's folder (not created here).
  static std::string rootDirectory();

  // Answers on the main loop after the call has returned, as the phone's
  // library does; fails instead when the reader has refused access
  // (LANXI_PHOTOS_PERMISSION=denied). Missing folders make an empty library.
  void enumerateGroups(AssetsGroupType types, GroupBlock block, FailureBlock failure) const;
};

}  // namespace media
