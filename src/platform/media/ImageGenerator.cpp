/*
 * Opens a fresh VideoFrameReader for each request, seeks to the time and decodes forward to pick
 * the frame on screen.
 */
#include "platform/media/ImageGenerator.h"

#include "platform/media/VideoFrameReader.h"

namespace media {

graphics::Image ImageGenerator::copyImageAtTime(double seconds, std::string* error) const {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return graphics::Image{};
  };
  if (!asset_) return fail("no asset");
  auto reader = VideoFrameReader::open(MediaInput::openUrl(asset_->url()), maximumSize, appliesPreferredTrackTransform);
  if (!reader) return fail("no video track can be decoded");
  reader->seek(seconds);
  std::optional<VideoFrame> shown;
  // Half a millisecond of slack: frame times are rounded to the time base.
  while (auto frame = reader->next()) {
    // A frame past the time ends the search once a frame is kept; otherwise that frame is itself
    // shown. For 1.0 s and frames at 0.96, 1.0 and 1.04, the frame at 1.0 is shown.
    if (frame->seconds > seconds + 0.0005 && shown) break;
    shown = std::move(frame);
    if (shown->seconds > seconds + 0.0005) break;
  }
  if (!shown) return fail("no frame could be decoded");
  return shown->image;
}

}  // namespace media
