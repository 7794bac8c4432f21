#pragma once
#include <string>

namespace foundation {

// The data root: $LANXI_HOME (read at each call, so a test can point it at a
// fresh folder), else $HOME/.local/share/lanxi.
std::string homeDirectory();
// Creates path with its parents and makes it owner-only, with every folder
// between it and the data root (and the root when it made it); returns path.
std::string createdPrivateFolder(const std::string& path);
// home/Documents, created on demand, owner-only like every data folder.
std::string documentsDirectory();
// home/Library/Caches, created on demand.
std::string cachesDirectory();
// home/Library/Preferences/defaults.json (not created here).
std::string preferencesFile();
// A file the app ships, by its path under the resources folder
// ("fonts/fonts.conf"); empty when it is not there. The folder is
// share/lanxi/resources beside the program's bin/ folder, in a build as in
// an install, unless $LANXI_RESOURCES names another.
std::string resourcePath(const std::string& relative);

}  // namespace foundation
