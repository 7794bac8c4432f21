#pragma once
#include <string>

// The folders under Documents/quillon_cache_data that hold every photo,
// movie and voice file the app captures or converts ("audio_cache",
// "video_cache", "image_cache"), made on demand and owner-only like every
// data folder; nothing in the app empties them.
std::string mediaCacheFolder(const std::string& name);

// A new file of the folder named by the time stamp and the extension
// (".pcm"), made at once and exclusively, so two writers in one second get
// two files. When it cannot be made, `path` is the name it would have had.
struct MediaCacheFile {
  std::string path;
  bool created = false;
};
MediaCacheFile newMediaCacheFile(const std::string& folderName, const std::string& extension);
