#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/Asset.h"
#include "publish/TipPhoto.h"

class MediaFile;

// The attachments of the tip being written: the photos (each kept as its
// tile, its preview and its JPEG; see TipPhoto), the videos (assets
// of MP4 files) and the one voice clip (an asset of an MP3 file). The
// compose screen owns it and the attachment strip works on it by
// reference, so what the reader deletes in the strip is gone from the tip
// that will be sent. It holds the videos' and the clip's files, which go
// once neither the tip nor a send of it (which holds a copy) has them.
class TipMedia {
 public:
  using Images = std::vector<std::shared_ptr<TipPhoto>>;
  using Videos = std::vector<std::shared_ptr<media::Asset>>;

  // None until the compose screen starts the list; the strip shows a list
  // that is not there differently from an empty one.
  std::optional<Images> images;
  std::optional<Videos> videos;
  std::shared_ptr<media::Asset> audio;

  int imageCount() const { return images ? static_cast<int>(images->size()) : 0; }
  int videoCount() const { return videos ? static_cast<int>(videos->size()) : 0; }
  int audioCount() const { return audio ? 1 : 0; }
  // Whether a photo is still being made on a worker.
  bool hasPendingPhoto() const {
    if (!images) return false;
    for (const auto& photo : *images) {
      if (photo->isPending()) return true;
    }
    return false;
  }

  void addVideo(std::shared_ptr<media::Asset> video, std::shared_ptr<MediaFile> file) {
    if (!videos) videos.emplace();
    videos->push_back(std::move(video));
    videoFiles_.push_back(std::move(file));
  }
  // None for no clip.
  void setAudio(std::shared_ptr<media::Asset> clip, std::shared_ptr<MediaFile> file) {
    audio = std::move(clip);
    audioFile_ = std::move(file);
  }

  // False, and nothing removed, for an index outside the list.
  bool removeImage(int index) { return remove(images, index); }
  bool removeVideo(int index) {
    if (!remove(videos, index)) return false;
    if (index < static_cast<int>(videoFiles_.size())) videoFiles_.erase(videoFiles_.begin() + index);
    return true;
  }

 private:
  template <class List>
  static bool remove(std::optional<List>& list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return false;
    list->erase(list->begin() + index);
    return true;
  }

  // In the videos' order.
  std::vector<std::shared_ptr<MediaFile>> videoFiles_;
  std::shared_ptr<MediaFile> audioFile_;
};
