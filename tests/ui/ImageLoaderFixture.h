/*
 * Shared setup for the image-loader tests: a reader harness whose simulator serves the sample
 * media. It also provides helpers to start a load, wait for its report and compare pictures. load
 * passes setImageWithURL a callback that fills a shared slot, and waitFor turns the main run loop
 * until that slot is filled.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "portal-sim/PortalSim.h"
#include "support/ReaderFixture.h"
#include "support/RequestRoad.h"

// A reader's device on the real clock: a portal simulator serving the
// sample pictures, a fresh data root and an image loader with nothing in
// memory.
class ImageLoaderFixture : public ::testing::Test {
 protected:
  // What one load reported.
  struct Report {
    // Null when the load failed.
    graphics::Image image;
    ui::ImageLoadError error = ui::ImageLoadError::none;
  };

  // Aborts the test before its body if the harness could not start.
  void SetUp() override { ASSERT_TRUE(reader.started()); }

  std::string url(const std::string& path) const { return reader.url(path); }

  // A missing sample gives an empty string, not an error, so callers assert on the decoded result
  // where it matters.
  static std::string sampleBytes(const std::string& name) {
    std::ifstream in(portalsim::PortalSim::sampleDataDir() + "/media/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static graphics::Image sample(const std::string& name) { return graphics::Image::decode(sampleBytes(name)); }

  // Starts a load whose report lands in the returned slot.
  std::shared_ptr<std::optional<Report>> load(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                                              const graphics::Image& placeholder = {}) {
    // The callback holds the slot by shared pointer, so the slot outlives a load that never
    // reports. An empty slot afterwards is how tests see that no report came.
    auto slot = std::make_shared<std::optional<Report>>();
    ui::setImageWithURL(view, address, placeholder,
                        [slot](const graphics::Image& image, ui::ImageLoadError error) { *slot = Report{image, error}; });
    return slot;
  }
  static bool waitFor(const std::shared_ptr<std::optional<Report>>& slot) {
    // Returns false if no report arrives within ten seconds.
    return foundation::RunLoop::main().runUntil([&] { return slot->has_value(); }, std::chrono::seconds(10));
  }

  // Two null pictures match. Otherwise sizes must agree, then one pixel in seven each way is
  // compared; a 100×100 picture checks 15×15, or 225, pixels.
  static bool samePicture(const graphics::Image& a, const graphics::Image& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); y += 7) {
      for (int x = 0; x < a.pixelWidth(); x += 7) {
        if (!(a.pixelAt(x, y) == b.pixelAt(x, y))) return false;
      }
    }
    return true;
  }

  // The real clock makes the simulator's scripted delays actually elapse.
  harness::Reader reader{harness::kScreen375x667, harness::AppHarness::Clock::real};
  portalsim::PortalSim& sim = reader.sim();
  graphics::Image placeholder = graphics::Image::filled(graphics::Color{1, 0, 0, 1}, {12, 12});
};
