#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/PortalAddress.h"
#include "lanxi-drive/DriveApp.h"
#include "lanxi-drive/ScriptRunner.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/StandardDescriptors.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--portal URL] [--screen WxH] [--home DIR] SCRIPT|-\n", program);
  return 2;
}

}  // namespace

// lanxi-drive: starts the root headless on a chosen screen with the manual
// clock and runs the script's steps; exits 1 at the first failing step.
int main(int argc, char** argv) {
  foundation::holdStandardDescriptors();
  std::string scriptPath, home, portal;
  double width = 375, height = 667;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--portal") == 0 && hasValue) {
      portal = argv[++i];
      usePortalAddress(portal);
    } else if (std::strcmp(argv[i], "--screen") == 0 && hasValue) {
      if (std::sscanf(argv[++i], "%lfx%lf", &width, &height) != 2 || width <= 0 || height <= 0) return usage(argv[0]);
    } else if (std::strcmp(argv[i], "--home") == 0 && hasValue) {
      home = argv[++i];
    } else if (scriptPath.empty() && (argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0)) {
      scriptPath = argv[i];
    } else {
      return usage(argv[0]);
    }
  }
  if (scriptPath.empty()) return usage(argv[0]);

  // A run of its own unless told where the data lives.
  std::string made;
  if (home.empty() && foundation::setting("LANXI_HOME", "").empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-drive-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    home = made = pattern;
  }
  if (!home.empty()) foundation::changeSetting("LANXI_HOME", home);
  // The app's own rule: a relative data folder is taken from here.
  foundation::makeHomeDirectoryAbsolute();
  // A headless run plays its sound silently on its own clock, unless asked.
  foundation::changeSettingIfUnset("LANXI_AUDIO_OUT", "none");

  std::ifstream file;
  if (scriptPath != "-") {
    file.open(scriptPath);
    if (!file) {
      std::fprintf(stderr, "lanxi-drive: cannot read %s\n", scriptPath.c_str());
      return 2;
    }
  }
  std::istream& script = scriptPath == "-" ? std::cin : file;

  auto& loop = foundation::RunLoop::main();
  loop.bindToCurrentThread();
  loop.useManualClock(true);
  ui::Screen::main().configure(width, height);
  int failedLine = 0;
  startDriveApp(portal);
  {
    ScriptRunner runner(std::cerr, std::cout, driveAppStep);
    failedLine = runner.run(script);
  }
  stopDriveApp();
  // Every thread ends before the app is let go and the data folder removed.
  foundation::endThreads(failedLine == 0 ? 0 : 1);
  ui::AlertView::reset();
  ui::Application::shared().reset();
  loop.reset();
  if (!made.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
  }
  return failedLine == 0 ? 0 : 1;
}
