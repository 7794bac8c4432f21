#pragma once
#include <string>

// The owner of the video tiles. A tile without a video still reports its
// delete button, with an index past the end of the list.
class VideoThumbnailCollectionViewCellDelegate {
 public:
  virtual ~VideoThumbnailCollectionViewCellDelegate() = default;
  virtual void deleteVideoWithIndex(int index) = 0;
  virtual void tapPlayVideoWithURL(const std::string& fileUrl) = 0;
};
