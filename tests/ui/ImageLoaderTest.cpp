/*
 * Tests the loader's single-load path end to end against the simulator. The placeholder shows
 * until the picture lands. Failures map to specific errors and leave nothing cached, and oversized
 * bodies and non-HTTP(S) addresses are refused. A reused or discarded view never gets a stale
 * answer. A loaded picture is served next from memory, then from disk, and is fetched again once
 * both are cleared.
 */
#include "ImageLoaderFixture.h"

using namespace std::chrono_literals;
using ui::ImageLoadError;
using ui::ImageLoader;
using ui::ImageView;

namespace {

// An empty subclass, so these tests form their own suite.
class ImageLoaderTest : public ImageLoaderFixture {};

TEST_F(ImageLoaderTest, ShowsThePlaceholderThenThePictureAndReportsIt) {
  auto view = std::make_shared<ImageView>();
  auto report = load(view, url("media/list_1.jpg"), placeholder);
  // The placeholder is set before the call returns, with no report yet.
  EXPECT_TRUE(samePicture(view->image(), placeholder));
  EXPECT_FALSE(report->has_value());

  ASSERT_TRUE(waitFor(report));
  const graphics::Image expected = sample("list_1.jpg");
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ((*report)->error, ImageLoadError::none);
  EXPECT_TRUE(samePicture((*report)->image, expected));
  EXPECT_TRUE(samePicture(view->image(), expected));
  EXPECT_FALSE(ImageLoader::shared().isLoading(*view));
  // Exactly one request shows the load did not retry or fetch twice.
  EXPECT_EQ(sim.requestsTo("/media/list_1.jpg").size(), 1u);
}

TEST_F(ImageLoaderTest, FailuresReportAnErrorAndKeepThePlaceholder) {
  sim.script("/media/page.jpg", {.status = 200, .body = "<html>not a picture</html>", .contentType = "image/jpeg"});
  portalsim::ScriptedAnswer cut;
  cut.dropConnection = true;
  sim.script("/media/cut.jpg", cut);
  const std::string truncated = sampleBytes("list_2.jpg").substr(0, 40);
  sim.script("/media/truncated.jpg", {.status = 200, .body = truncated, .contentType = "image/jpeg"});
  sim.script("/media/error.png", {.status = 500, .body = sampleBytes("avatar_1.png"), .contentType = "image/png"});
  struct Case {
    std::string path;
    ImageLoadError error;
  };
  // The 500 case carries a valid PNG, yet still fails on its status, so a picture in an error
  // answer is never shown.
  const Case cases[] = {
      {"media/missing.jpg", ImageLoadError::httpStatus},
      {"media/error.png", ImageLoadError::httpStatus},
      {"media/page.jpg", ImageLoadError::notAnImage},
      {"media/voice_1.mp3", ImageLoadError::notAnImage},
      {"media/truncated.jpg", ImageLoadError::notAnImage},
      {"media/cut.jpg", ImageLoadError::network},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto view = std::make_shared<ImageView>();
    auto report = load(view, url(c.path), placeholder);
    ASSERT_TRUE(waitFor(report));
    EXPECT_EQ((*report)->error, c.error);
    // A failed load reports a null image and leaves the placeholder in the view.
    EXPECT_TRUE((*report)->image.isNull());
    EXPECT_TRUE(samePicture(view->image(), placeholder));
  }
  // Nothing that failed is kept.
  EXPECT_EQ(ImageLoader::shared().diskSize(), 0u);
  EXPECT_EQ(ImageLoader::shared().memoryBytes(), 0u);
}

// Pads a real PNG with zero bytes to one byte over kMaxBodyBytes, so size alone causes the
// refusal.
TEST_F(ImageLoaderTest, BodyOverTheCapIsRefused) {
  std::string huge = sampleBytes("avatar_1.png");
  huge.resize(ImageLoader::kMaxBodyBytes + 1, '\0');
  sim.script("/media/huge.png", {.status = 200, .body = huge, .contentType = "image/png"});
  auto view = std::make_shared<ImageView>();
  auto report = load(view, url("media/huge.png"), placeholder);
  ASSERT_TRUE(waitFor(report));
  EXPECT_EQ((*report)->error, ImageLoadError::tooLarge);
  EXPECT_TRUE(samePicture(view->image(), placeholder));
  EXPECT_EQ(ImageLoader::shared().diskSize(), 0u);
}

TEST_F(ImageLoaderTest, OnlyHttpAndHttpsAreLoaded) {
  const std::string port = std::to_string(sim.port());
  // Covers an empty string, a relative path, other schemes, http with no host, and httpx, which
  // begins like http but is not it.
  const std::string refused[] = {
      "",
      "media/list_1.jpg",
      "ftp://127.0.0.1:" + port + "/media/list_1.jpg",
      "file://" + portalsim::PortalSim::sampleDataDir() + "/media/list_1.jpg",
      "javascript:alert(1)",
      "http://",
      "httpx://127.0.0.1:" + port + "/media/list_1.jpg",
  };
  for (const std::string& address : refused) {
    SCOPED_TRACE(address);
    auto view = std::make_shared<ImageView>();
    auto report = load(view, address, placeholder);
    // Refused before the call returns.
    ASSERT_TRUE(report->has_value());
    EXPECT_EQ((*report)->error, ImageLoadError::unsupportedUrl);
    EXPECT_TRUE(samePicture(view->image(), placeholder));
  }
  // Neither the client nor the simulator saw a request, so each refusal happened before any
  // network use.
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(harness::runUntilRoadIdle());
  EXPECT_TRUE(sim.requests().empty());

  // The scheme is read without regard to case.
  auto view = std::make_shared<ImageView>();
  // An uppercase scheme must still load.
  auto report = load(view, "HTTP://127.0.0.1:" + port + "/media/list_3.jpg", placeholder);
  ASSERT_TRUE(waitFor(report));
  EXPECT_EQ((*report)->error, ImageLoadError::none);
}

TEST_F(ImageLoaderTest, AReusedViewNeverShowsItsEarlierAnswer) {
  // The earlier answer comes back while the later load is still waiting:
  // the simulator holds the later one until it is let go.
  sim.script("/slow/first.jpg",
             {.status = 200, .body = sampleBytes("list_1.jpg"), .contentType = "image/jpeg", .delay = 200ms});
  sim.script("/slow/second.png",
             {.status = 200, .body = sampleBytes("avatar_1.png"), .contentType = "image/png", .delay = 60s});
  auto view = std::make_shared<ImageView>();
  auto first = load(view, url("slow/first.jpg"), placeholder);
  // Waits until the first request reaches the simulator, so the first load is really in flight
  // when the view is reused.
  ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !sim.requestsTo("/slow/first.jpg").empty(); }, 5s));
  auto second = load(view, url("slow/second.png"));
  // No placeholder for the second load: the view shows nothing until it lands.
  EXPECT_TRUE(view->image().isNull());
  ASSERT_TRUE(harness::runUntilReceived(sim, 1, "/slow/second.png"));
  ASSERT_TRUE(harness::runUntilRoadHolds(1));  // the first's answer came, or was given up
  EXPECT_TRUE(view->image().isNull());
  // Removing the scripts lets the held second answer go, so waitFor does not sit out its 60-second
  // delay.
  sim.clearScripts();
  ASSERT_TRUE(waitFor(second));

  // The first load's report is never delivered once the view moved on.
  EXPECT_FALSE(first->has_value());
  EXPECT_TRUE(samePicture(view->image(), sample("avatar_1.png")));
  EXPECT_FALSE(ImageLoader::shared().isLoading(*view));
}

TEST_F(ImageLoaderTest, AnAnswerOnItsWayIsDroppedWhenTheViewMovesOnOrGoes) {
  // The second URL is answered first: the order of arrival must not matter.
  sim.script("/slow/late.png",
             {.status = 200, .body = sampleBytes("avatar_2.png"), .contentType = "image/png", .delay = 200ms});
  auto reused = std::make_shared<ImageView>();
  auto early = load(reused, url("media/avatar_3.png"));
  auto late = load(reused, url("slow/late.png"));
  ASSERT_TRUE(waitFor(late));
  // Waiting for the road to go idle gives the early answer its full chance to arrive and be
  // dropped.
  ASSERT_TRUE(harness::runUntilRoadIdle());
  EXPECT_FALSE(early->has_value());
  EXPECT_TRUE(samePicture(reused->image(), sample("avatar_2.png")));

  // Cancelling, and a view that goes away, end the load without a report.
  auto cancelled = std::make_shared<ImageView>();
  auto dropped = load(cancelled, url("media/list_4.jpg"), placeholder);
  // Cancelling right after starting must leave the placeholder and no report.
  ImageLoader::shared().cancel(*cancelled);
  auto gone = std::make_shared<ImageView>();
  auto orphan = load(gone, url("media/list_5.jpg"));
  // Dropping the only reference ends the view while its load is under way.
  gone.reset();
  ASSERT_TRUE(harness::runUntilRoadIdle());
  EXPECT_FALSE(dropped->has_value());
  EXPECT_FALSE(orphan->has_value());
  EXPECT_TRUE(samePicture(cancelled->image(), placeholder));
}

TEST_F(ImageLoaderTest, ALoadedPictureIsServedFromMemoryThenFromDisk) {
  auto first = std::make_shared<ImageView>();
  ASSERT_TRUE(waitFor(load(first, url("media/focus_1.jpg"))));
  // Clears the request log so the later checks count only new requests.
  sim.clearRequests();

  // From memory: at once, without a request.
  auto second = std::make_shared<ImageView>();
  auto fromMemory = load(second, url("media/focus_1.jpg"), placeholder);
  // A memory hit reports before the call returns.
  ASSERT_TRUE(fromMemory->has_value());
  EXPECT_EQ((*fromMemory)->error, ImageLoadError::none);
  EXPECT_TRUE(samePicture(second->image(), sample("focus_1.jpg")));

  // From disk once memory is cleared: still no request.
  ImageLoader::shared().clearMemory();
  EXPECT_EQ(ImageLoader::shared().memoryBytes(), 0u);
  auto third = std::make_shared<ImageView>();
  auto fromDisk = load(third, url("media/focus_1.jpg"), placeholder);
  // A disk read is not synchronous: the placeholder shows until it completes.
  EXPECT_TRUE(samePicture(third->image(), placeholder));
  ASSERT_TRUE(waitFor(fromDisk));
  EXPECT_EQ((*fromDisk)->error, ImageLoadError::none);
  EXPECT_TRUE(samePicture(third->image(), sample("focus_1.jpg")));
  EXPECT_TRUE(sim.requests().empty());

  // Once both are cleared the picture is fetched again.
  ImageLoader::shared().clearMemory();
  ImageLoader::shared().clearDisk();
  // Reuses the third view; a single new request shows both stores were empty.
  ASSERT_TRUE(waitFor(load(third, url("media/focus_1.jpg"))));
  EXPECT_EQ(sim.requestsTo("/media/focus_1.jpg").size(), 1u);
}

}  // namespace
