#pragma once
#include <string_view>

namespace media {

// The orientation (1 to 8) that a JPEG's EXIF block records for showing
// its stored pixels upright; 1 (stored upright) for a picture that says
// nothing valid, or for anything that is not a JPEG. The bytes come from
// outside: every offset is checked against them before it is followed.
int exifOrientation(std::string_view bytes);

}  // namespace media
