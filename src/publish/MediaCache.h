#pragma once
#include <string>

// The folders under Documents/quillon_cache_data that hold every photo,
// movie and voice file the app captures or converts ("audio_cache",
// "video_cache", "image_cache"); nothing in the app empties them.
std::string mediaCacheFolder(const std::string& name);
