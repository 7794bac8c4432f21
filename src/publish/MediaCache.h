#pragma once
#include <cstdint>
#include <string>

// The folders under Documents/quillon_cache_data that hold every photo,
// movie and voice file the app captures or converts ("audio_cache",
// "video_cache", "image_cache"), made on demand and owner-only like every
// data folder. Each file in them belongs to what may still read it (see
// MediaFile) and goes with it.
std::string mediaCacheFolder(const std::string& name);

// The bytes the media folders hold.
std::uintmax_t mediaCacheSize();
// Removes every file of the media folders that nothing uses (a tip's, a
// send's, a conversion's); true when only those are left. At launch nothing
// does: what is there is what a run that ended during its work left, whole
// or cut short. Any thread.
bool removeUnusedMedia();
