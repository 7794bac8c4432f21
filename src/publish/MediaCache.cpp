#include "publish/MediaCache.h"

#include "platform/foundation/Paths.h"

std::string mediaCacheFolder(const std::string& name) {
  return foundation::documentsDirectory() + "/quillon_cache_data/" + name;
}
