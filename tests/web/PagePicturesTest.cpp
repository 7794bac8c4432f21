#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pagewire/PageDrawing.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/web/Page.h"
#include "platform/web/PageImages.h"
#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "portal-sim/PortalSim.h"
#include "portal-sim/SimControl.h"
#include "support/ReaderFixture.h"

namespace {

// A web view's pictures as a reader meets them: reading back, covered by
// another screen, and when they cannot be had.
class PagePicturesTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    harness.window()->addSubview(webView);
  }

  const web::Page& page() const {
    for (const auto& view : webView->scrollView()->subviews()) {
      if (auto pageView = std::dynamic_pointer_cast<web::PageView>(view)) return *pageView->page();
    }
    throw std::logic_error("no page shown");
  }
  bool settled() const {
    return !webView->isLoading() && ui::ImageLoader::shared().loadsUnderWay() == 0 && !page().isLayingOut();
  }
  void load(const std::string& html) {
    webView->loadHTMLString(html, sim.baseUrl() + "web/");
    ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return !webView->isLoading(); }));
    ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return settled(); }));
  }
  void scrollTo(double top) { webView->scrollView()->setContentOffset({0, top}); }
  void settle() { ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return settled(); })); }
  double height() const { return webView->bounds().size.height; }
  double pageHeight() const { return webView->scrollView()->contentSize().height; }
  graphics::Rect shown() const { return webView->scrollView()->bounds(); }
  // The pictures in view whose pixels the page does not hold.
  int missing() const {
    int missing = 0;
    for (const auto& [url, area] : page().drawing()->pictureAreas())
      missing += area.intersects(shown()) && page().picture(std::string(url)).isNull();
    return missing;
  }

  harness::AppHarness& harness = reader.harness();
  std::shared_ptr<web::WebView> webView = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 600});
};

// A page of camera photos, each of an address of its own under a line of
// words.
std::string photosPage(int photos) {
  std::string html = "<body style=\"margin:0\">";
  for (int n = 0; n < photos; ++n) {
    html += "<p>岚汐记者现场拍摄 " + std::to_string(n) +
            "</p><img style=\"display:block;width:100%\" src=\"/media/photo.jpg?n=" + std::to_string(n) + "\">";
  }
  return html + "<p>照片之后</p></body>";
}

// Read to its end a screen at a time and back up a screen and a half at a
// time, the reader resting between: each photo the reader scrolls to shows
// the moment it comes into view, as it was decoded ahead of the scroll;
// and the way back decodes each photo that had been let go of once, from
// the loader's caches, within the budget.
TEST_F(PagePicturesTest, ReadBackUpThePhotosAreThereAndEachIsDecodedOnce) {
  sim.script("/media/photo.jpg", *portalsim::failureAnswer({.kind = "photojpeg"}));
  constexpr int kPhotos = 40;
  load(photosPage(kPhotos));
  const std::size_t budget = web::PageImages::budgetBytes();
  for (double top = height();; top += height()) {
    scrollTo(std::min(top, pageHeight() - height()));
    settle();
    if (top + height() >= pageHeight()) break;
  }
  EXPECT_EQ(sim.requestsTo("/media/photo.jpg").size(), static_cast<std::size_t>(kPhotos));
  int letGo = 0;
  for (const auto& [url, area] : page().drawing()->pictureAreas()) letGo += page().picture(std::string(url)).isNull();
  ASSERT_GT(letGo, kPhotos / 2);
  const std::size_t comingsDown = page().picturesArrived();

  for (double top = shown().y() - 1.5 * height(); top > -1.5 * height(); top -= 1.5 * height()) {
    SCOPED_TRACE(top);
    scrollTo(std::max(top, 0.0));
    EXPECT_EQ(missing(), 0);
    settle();
    EXPECT_LE(page().pictureBytes(), budget);
  }
  const std::size_t comingsUp = page().picturesArrived() - comingsDown;
  EXPECT_LE(comingsUp, static_cast<std::size_t>(letGo));
  EXPECT_LE(comingsUp, comingsDown);
  EXPECT_EQ(sim.requestsTo("/media/photo.jpg").size(), static_cast<std::size_t>(kPhotos));
}

// Whether the middle of each picture in view shows the placeholder, not
// the page's white, in a frame of the view.
bool placeholdersShow(const web::Page& page, const graphics::Rect& shown, const graphics::Image& frame) {
  int seen = 0;
  for (const auto& [url, area] : page.drawing()->pictureAreas()) {
    if (!area.intersects(shown)) continue;
    const graphics::Color c = frame.pixelAt(static_cast<int>(area.midX()), static_cast<int>(area.midY() - shown.y()));
    if (c.red > 0.95 && c.green > 0.95 && c.blue > 0.95) return false;
    ++seen;
  }
  return seen > 0;
}

// A picture the portal cannot give, never fetched or let go of and gone
// from the loader's caches since, shows the placeholder the app's lists
// show, where it would be.
TEST_F(PagePicturesTest, APictureThatCannotBeHadShowsThePlaceholder) {
  webView->setPicturePlaceholder(graphics::Image::filled({0.5, 0.5, 0.5, 1}, {30, 20}));
  sim.script("/media/photo.jpg", *portalsim::failureAnswer({.kind = "photojpeg"}));
  sim.script("/media/gone.jpg", *portalsim::failureAnswer({.kind = "status", .status = 404}));
  load("<body style=\"margin:0\"><img style=\"display:block\" width=\"300\" height=\"200\" src=\"/media/gone.jpg\">"
       "<img style=\"display:block;width:100%\" src=\"/media/photo.jpg?n=0\">"
       "<div style=\"height:5000px\"></div><p>之后</p></body>");
  ASSERT_FALSE(page().picture(sim.baseUrl() + "media/photo.jpg?n=0").isNull());
  EXPECT_TRUE(placeholdersShow(page(), shown(), ui::captureWhole(*webView, 1)));

  scrollTo(pageHeight() - height());
  settle();
  ASSERT_TRUE(page().picture(sim.baseUrl() + "media/photo.jpg?n=0").isNull());
  ui::ImageLoader::shared().clearMemory();
  ui::ImageLoader::shared().clearDisk();
  sim.script("/media/photo.jpg", *portalsim::failureAnswer({.kind = "status"}));
  scrollTo(0);
  settle();
  EXPECT_TRUE(page().picture(sim.baseUrl() + "media/photo.jpg?n=0").isNull());
  EXPECT_TRUE(placeholdersShow(page(), shown(), ui::captureWhole(*webView, 1)));
}

// A picture that arrives while a screen pushed over its page covers it
// shows when the page is uncovered, without being asked for again.
TEST_F(PagePicturesTest, APictureThatArrivedWhileCoveredShowsWhenUncovered) {
  sim.script("/media/list_1.jpg", *portalsim::failureAnswer({.kind = "delay"}));
  webView->loadHTMLString("<body style=\"margin:0\"><p>岚汐</p><img src=\"/media/list_1.jpg?late\"></body>",
                          sim.baseUrl() + "web/");
  ASSERT_TRUE(harness.runUntil([&] { return sim.requestsTo("/media/list_1.jpg").size() == 1; }));

  webView->removeFromSuperview();
  sim.clearScripts();
  ASSERT_TRUE(harness.runUntilDoneOrIdle([] { return ui::ImageLoader::shared().loadsUnderWay() == 0; }));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  // The screen over it shows pictures of its own.
  ui::ImageLoader::shared().clearMemory();

  harness.window()->addSubview(webView);
  settle();
  EXPECT_FALSE(page().picture(sim.baseUrl() + "media/list_1.jpg?late").isNull());
  EXPECT_EQ(missing(), 0);
  EXPECT_EQ(sim.requestsTo("/media/list_1.jpg").size(), 1u);
}

}  // namespace
