// lanxi: the reader app. It shows the phone's screen in a desktop window, or
// runs without one (--headless), against the portal named by --portal or by
// the LANXI_… settings.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/PortalAddress.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/StandardDescriptors.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"
#include "platform/net/HttpClient.h"
#include "platform/host/DesktopHost.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shell/IntroViewController.h"

namespace {

struct Options {
  double width = 375, height = 667;
  double zoom = 1;
  bool headless = false;
  std::string screenshot;
  double after = 3;
  // Draws the first frame after the launch and exits (for timing).
  bool firstFrame = false;
  // Draws an empty window and exits, without launching: the same program
  // and libraries as a launch, its baseline for timing.
  bool emptyFrame = false;
};

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--portal URL] [--screen WxH] [--zoom Z] [--home DIR]\n"
               "          [--headless [--screenshot FILE [--after SECONDS] | --first-frame | --empty-frame]]\n",
               program);
  return 2;
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    const char* arg = argv[i];
    if (std::strcmp(arg, "--portal") == 0 && hasValue) {
      usePortalAddress(argv[++i]);
    } else if (std::strcmp(arg, "--home") == 0 && hasValue) {
      foundation::changeSetting("LANXI_HOME", argv[++i]);
    } else if (std::strcmp(arg, "--screen") == 0 && hasValue) {
      if (std::sscanf(argv[++i], "%lfx%lf", &options.width, &options.height) != 2 || options.width <= 0 ||
          options.height <= 0)
        return false;
    } else if (std::strcmp(arg, "--zoom") == 0 && hasValue) {
      options.zoom = std::atof(argv[++i]);
      if (options.zoom <= 0) return false;
    } else if (std::strcmp(arg, "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(arg, "--screenshot") == 0 && hasValue) {
      options.screenshot = argv[++i];
    } else if (std::strcmp(arg, "--first-frame") == 0) {
      options.firstFrame = true;
    } else if (std::strcmp(arg, "--empty-frame") == 0) {
      options.emptyFrame = true;
    } else if (std::strcmp(arg, "--after") == 0 && hasValue) {
      options.after = std::atof(argv[++i]);
    } else {
      return false;
    }
  }
  return (options.screenshot.empty() && !options.firstFrame && !options.emptyFrame) || options.headless;
}

std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// Without a window the loop runs until a signal, or until the screenshot
// has been taken.
int runHeadless(const Options& options) {
  auto& loop = foundation::RunLoop::main();
  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  loop.addTimer(std::chrono::milliseconds(100), [&loop] {
    if (interrupted) loop.stop();
  }, true);
  int status = 0;
  if (!options.screenshot.empty()) {
    loop.addTimer(std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(options.after)),
                  [&] {
                    if (!ui::writeScreenshot(options.screenshot)) status = 1;
                    loop.stop();
                  });
  }
  loop.run();
  return status;
}

int drawEmptyFrame() {
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window->makeKeyAndVisible();
  return ui::captureScreen().isNull() ? 1 : 0;
}

// The phone's push service answers a registration with a device token;
// on the desktop the token is random for each run.
void answerPushRegistration(ui::Application& app) {
  if (!app.isRegisteredForRemoteNotifications()) return;
  std::vector<std::uint8_t> token(32);
  std::random_device random;
  for (auto& byte : token) byte = static_cast<std::uint8_t>(random());
  foundation::RunLoop::main().post([&app, token] { app.deliverDeviceToken(token); });
}

int run(const Options& options) {
  auto& loop = foundation::RunLoop::main();
  // The launch's large surfaces take huge pages until its first frame is
  // drawn; the empty window, the launch's baseline, draws its frame alike.
  graphics::Image::beginLaunch();
  if (options.emptyFrame) return drawEmptyFrame();
  // The splash's picture is in the first frame, and the shell asks for its
  // first page: the picture decodes and the HTTP library sets up on workers
  // while the launch makes the window, the kits and the tab shell. The
  // shell's texts are laid out with the sizes the last launch measured; the
  // text engine starts once the first frame is drawn, not to slow it.
  graphics::Image::prepareNamed(IntroViewController::screenClassPicture());
  // A new reader's first frame is the guide's first page.
  if (AppDelegate::isFirstTimeLaunch()) graphics::Image::prepareNamed(IntroViewController::guidePicture(0));
  net::HttpClient::prepare();
  graphics::readLaunchTexts();

  // What a run that ended during its media work left goes first.
  AppDelegate::removeFilesLeftBehind();
  auto& app = ui::Application::shared();
  app.setDelegate(std::make_shared<AppDelegate>());
  // The other apps a login or a share goes through are played by stand-ins
  // that answer through the account and share services of the portal.
  const auto otherApps = kits::StandInApps::install();
  app.launch();
  app.becomeActive();
  answerPushRegistration(app);

  if (options.firstFrame) {
    const bool drawn = !ui::captureScreen().isNull();
    graphics::keepLaunchTexts();
    return drawn ? 0 : 1;
  }
  // Runs after the first frame: the host draws before it runs the loop.
  loop.post(graphics::prepareText);
  loop.post(graphics::Image::endLaunch);
  if (options.headless) return runHeadless(options);
  host::DesktopHost host(options.zoom);
  if (!host.open()) {
    std::fprintf(stderr, "lanxi: no desktop window could be opened; try --headless\n");
    return 1;
  }
  host.run();
  app.terminate();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  foundation::holdStandardDescriptors();
  Options options;
  if (!parse(argc, argv, options)) return usage(argv[0]);
  // Before anything reads the data root: --home or LANXI_HOME as given
  // may be relative, and a file URL cannot be.
  foundation::makeHomeDirectoryAbsolute();
  foundation::RunLoop::main().bindToCurrentThread();
  ui::Screen::main().configure(options.width, options.height);
  const int status = run(options);
  // However the app ended (window closed, a signal, a screenshot taken),
  // no thread of it outlives main.
  foundation::endThreads(status);
  return status;
}
