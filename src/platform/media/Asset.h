#pragma once
#include <memory>
#include <string>

namespace media {

// A media file or stream by its URL ("file://" or http/https), as the
// screens hand it around: the tip's videos and voice clip are lists of these.
// Opening it is left to the readers that need it (still frames, export,
// durations), each of which reads the URL afresh.
class Asset {
 public:
  // preciseTiming asks for durations measured exactly rather than estimated
  // from the header (a voice clip's seconds are shown to the reader).
  static std::shared_ptr<Asset> withUrl(std::string url, bool preciseTiming = false);
  const std::string& url() const { return url_; }
  bool preciseTiming() const { return preciseTiming_; }
  // The length in seconds of a local clip, 0 when it cannot be read; a remote
  // one is measured with loadDuration (MediaDuration.h), off the main thread.
  double duration() const;

 private:
  Asset(std::string url, bool preciseTiming) : url_(std::move(url)), preciseTiming_(preciseTiming) {}
  std::string url_;
  bool preciseTiming_;
};

}  // namespace media
