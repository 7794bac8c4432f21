#include "platform/media/Asset.h"

namespace media {

std::shared_ptr<Asset> Asset::withUrl(std::string url, bool preciseTiming) {
  return std::shared_ptr<Asset>(new Asset(std::move(url), preciseTiming));
}

}  // namespace media
