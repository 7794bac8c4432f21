#pragma once
#include <optional>
#include <string>

#include "portal-sim/PortalSim.h"

namespace portalsim {

// Pictures that are small to send and huge to decode, as a hostile portal
// would serve them. Made once, then kept.
//   bombpng: an 8192 × 8192 grey PNG (64 megapixels) of about 65 KB
//   bombgif: a 2048 × 2048 GIF of 32 frames (128 megapixels in all), each a single colour
const std::string& bombPng();
const std::string& bombGif();

// The answer of the failure kind "bombpng" or "bombgif"; nothing for any other kind.
std::optional<ScriptedAnswer> pictureBombAnswer(const std::string& kind);

}  // namespace portalsim
