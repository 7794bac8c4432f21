/*
 * Makes shared Asset handles and reads a local file's length.
 */
#include "platform/media/Asset.h"

#include "platform/foundation/FileUrl.h"
#include "platform/media/MediaDuration.h"

namespace media {

std::shared_ptr<Asset> Asset::withUrl(std::string url, bool preciseTiming) {
  // new is used because the constructor is private, which make_shared cannot reach.
  return std::shared_ptr<Asset>(new Asset(std::move(url), preciseTiming));
}

}  // namespace media

namespace media {

double Asset::duration() const {
  auto path = foundation::pathOfFileUrl(url_);
  // A non-file URL, or an unreadable file, gives 0.
  return path ? durationOfFile(*path).value_or(0) : 0;
}

}  // namespace media
