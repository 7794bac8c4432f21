#include "publish/MediaCache.h"

#include "platform/foundation/Paths.h"
#include "widgets/Tools.h"

std::string mediaCacheFolder(const std::string& name) {
  return foundation::createdPrivateFolder(foundation::documentsDirectory() + "/quillon_cache_data/" + name);
}

MediaCacheFile newMediaCacheFile(const std::string& folderName, const std::string& extension) {
  const std::string folder = mediaCacheFolder(folderName);
  const std::string name = Tools::getCurrentTimeString() + extension;
  if (auto path = Tools::createFreeFile(folder, name)) return {*path, true};
  return {folder + "/" + name, false};
}
