#pragma once
#include <string>

namespace portalsim {

// Photos as a newsroom's camera sends them, for galleries that are large
// without being hostile.
inline constexpr int kLargePhotoWidth = 1600;
inline constexpr int kLargePhotoHeight = 1200;

// A camera photo (cameraJpeg) of a fine grain, some 210 KB. Made once, then
// kept.
const std::string& largePhoto();

// The address of the n-th large photo, "{base}" standing for the
// simulator's: each an address of its own, which the simulator answers
// with largePhoto().
std::string largePhotoAddress(int n);

}  // namespace portalsim
