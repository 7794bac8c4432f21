#pragma once
#include <string>

namespace foundation {

// The data root: $LANXI_HOME (read at each call, so a test can point it at a
// fresh folder), else $HOME/.local/share/lanxi.
std::string homeDirectory();
// home/Documents, created on demand.
std::string documentsDirectory();
// home/Library/Caches, created on demand.
std::string cachesDirectory();
// home/Library/Preferences/defaults.json (not created here).
std::string preferencesFile();

}  // namespace foundation
