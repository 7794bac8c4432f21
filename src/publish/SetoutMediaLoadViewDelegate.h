#pragma once
#include <string>

// The compose screen's side of the attachment strip: what the strip cannot
// do itself (adding, previewing a photo, playing a video), and the photo
// preview's delete, after which the screen hands the strip its list again.
class SetoutMediaLoadViewDelegate {
 public:
  virtual ~SetoutMediaLoadViewDelegate() = default;
  virtual void addSetoutUploadImage() = 0;
  virtual void addSetoutUploadVideo() = 0;
  virtual void playVideoWithVideoURL(const std::string& fileUrl) = 0;
  virtual void previewImageWithIndex(int index) = 0;
  virtual void removeImgWithIndex(int index) = 0;
};
