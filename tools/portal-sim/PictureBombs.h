#pragma once
#include <optional>
#include <string>
#include <vector>

#include "portal-sim/PortalSim.h"

namespace portalsim {

// Pictures, and a movie, that are small to send and huge to decode, as a
// hostile portal would serve them. Made once, then kept.
//   bombpng: an 8192 × 8192 grey PNG (64 megapixels) of about 65 KB
//   bombgif: a 2048 × 2048 GIF of 32 frames (128 megapixels in all), each a single colour
//   animgif: a 2400 × 2400 GIF of 40 frames, each a single colour, as a
//            page's animated picture (230 megapixels in all)
//   bombjpeg: a progressive JPEG of under a KB whose frame claims 16384 × 4096
//             (64 megapixels), its scans those of a 16 × 16 picture
//   bombmovie: an MP4 of two seconds of H.264 pictures of 8192 × 8192, every
//              one grey, in about 260 KB
// And a photo as a camera takes it, not small to send, of which a page of
// many is huge to hold decoded:
//   photojpeg: a 1600 × 1200 JPEG of a sky over a field with the sensor's
//              grain, in about 410 KB
//   phonejpeg: the same at 3264 × 2448, as a phone's camera takes it
const std::string& bombPng();
const std::string& bombGif();
const std::string& animatedGif();
const std::string& bombJpeg();
const std::string& bombMovie();
const std::string& photoJpeg();
const std::string& phoneJpeg();
// A photo of about 1 MB, 1600 × 1200 under a coarser grain: large to send
// and to keep.
const std::string& largeJpeg();
// A photo as a camera takes it, 1600 × 1200 unless told, a sky over a field under a
// sensor's grain of up to `grain` either way in each colour: the more
// grain, the larger the file. The same bytes every time.
std::string cameraJpeg(int grain, int width = 1600, int height = 1200);

// The same JPEG's coefficients in scans of another order: progressive (a
// coarse picture first), or each component in a scan of its own; empty for
// bytes that are no JPEG.
enum class JpegScans { progressive, perComponent };
std::string rescannedJpeg(const std::string& jpeg, JpegScans scans);
// The JPEG with its frame header claiming another size; its scans stay as
// they are.
std::string jpegClaiming(std::string jpeg, unsigned width, unsigned height);

// The answer of the failure kind "bombpng", "bombgif", "animgif",
// "bombjpeg", "bombmovie", "photojpeg" or "phonejpeg"; nothing for any other kind.
std::optional<ScriptedAnswer> pictureBombAnswer(const std::string& kind);
std::vector<std::string> pictureBombKinds();

}  // namespace portalsim
