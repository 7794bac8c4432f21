#pragma once
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/LaunchFixture.h"
#include "lanxi-drive/DriveApp.h"
#include "lanxi-drive/ScriptRunner.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"
#include "shell/IntroViewController.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"

namespace drivetest {

// Pixels of the screen, drawn whole, that are dark enough to be text.
inline std::size_t inkPixels() {
  const graphics::Image screen = ui::captureScreenWhole(1);
  std::size_t dark = 0;
  for (int y = 0; y < screen.pixelHeight(); ++y) {
    for (int x = 0; x < screen.pixelWidth(); ++x) {
      const graphics::Color c = screen.pixelAt(x, y);
      if (c.alpha > 0.5 && c.red + c.green + c.blue < 1.5) ++dark;
    }
  }
  return dark;
}

// The screen's web page (a page, an article, the rules) has loaded.
inline bool pageShown(const std::shared_ptr<ui::ViewController>& screen) {
  const auto page = harness::firstOf<web::WebView>(*screen);
  return page && !page->isLoading() && !page->url().empty();
}

// The driver's app, launched a second time (its splash gone) against a
// simulator of its own, with the driver's steps.
class DriveAppFixture : public harness::ReaderFixture {
 protected:
  static constexpr const char* kVersion = "/api/version/getversion";

  void SetUp() override {
    ReaderFixture::SetUp();
    launchtest::App::setFlag(AppDelegate::kFirstLaunchNo);
    startDriveApp(sim.baseUrl());
    // The splash goes once its feed has answered and its time has passed.
    ASSERT_TRUE(h.runUntil([&] {
      h.advance(1);
      auto intro = AppDelegate::shared()->introVC();
      return !sim.requestsTo(kVersion).empty() && intro && !intro->view()->superview();
    }));
  }
  void TearDown() override { stopDriveApp(); }

  // One step of a script: empty when it passed, else what failed.
  std::string run(const std::string& line) {
    std::string error;
    return runner.step(line, error) ? std::string() : (error.empty() ? "failed" : error);
  }

  std::ostringstream report, out;
  ScriptRunner runner{report, out, driveAppStep};
};

}  // namespace drivetest
