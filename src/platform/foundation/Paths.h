#pragma once
#include <string>

namespace foundation {

// The data root: $LANXI_HOME (read at each call, so a test can point it at a
// fresh folder), else $HOME/.local/share/lanxi.
std::string homeDirectory();
// Makes $LANXI_HOME, when it is set (by --home or by the caller), absolute
// against the current folder and lexically normal. Called once at start,
// before anything reads the data root: every path under the root is then
// absolute (a file URL needs one) and stays the same folder wherever the
// process goes.
void makeHomeDirectoryAbsolute();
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
