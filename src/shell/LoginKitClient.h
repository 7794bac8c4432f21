#pragma once

namespace kits {
class VexoLoginKit;
}

// The process-wide account login kit client: made once (basic info
// "1.3.5.0", face image type 4, log level 5) by the kit set-up at launch,
// or by the first screen that needs it; later calls give the same client.
kits::VexoLoginKit& loginKitClient();
