#pragma once

namespace media {

class ImagePickerController;
class MediaInfo;

// What the image picker reports; it never dismisses itself, the caller does.
class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  // "拍摄": the media type under kImagePickerMediaType, with the picture
  // under kImagePickerOriginalImage or a movie's URL under kImagePickerMediaUrl.
  virtual void imagePickerController(ImagePickerController& /*picker*/, const MediaInfo& /*info*/) {}
  // "取消".
  virtual void imagePickerControllerDidCancel(ImagePickerController& /*picker*/) {}
};

}  // namespace media
