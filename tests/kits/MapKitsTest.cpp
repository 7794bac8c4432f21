/*
 * Tests the map kits against the fixture's portal simulator and the app harness. MapSearcher turns
 * a PoiSearchOption into a request to the nearby-places path and answers its delegate with either
 * a result or a MapError. ReaderLocation reads a fix from the LANXI_LOCATION setting. MapView
 * locates the reader, pans under a drag, centres with an animation and shows views for
 * annotations. SearchSpy and MapSpy record every delegate call in order, so tests compare counts
 * and contents after pumping the run loop. MapViewTest builds its own harness instead of using
 * KitsTest, and every test that changes LANXI_LOCATION sets it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/KitsFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/kits/MapSearchServices.h"
#include "platform/kits/MapSearcher.h"
#include "platform/kits/MapView.h"
#include "platform/kits/PinAnnotationView.h"
#include "platform/kits/PointAnnotation.h"
#include "platform/kits/ReaderLocation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"

using namespace kitstest;

namespace {

constexpr const char* kNearby = "/services/place/nearby";

// What a searcher told its delegate, answer by answer.
class SearchSpy : public kits::MapSearcherDelegate {
 public:
  // Results and errors land in separate lists. answers() adds the two, so a test can wait for the
  // next reply without knowing which kind it will be.
  void searchWithPoiSearchOption(const kits::PoiSearchOption&, const kits::PoiSearchResult& result) override {
    results.push_back(result);
  }
  void searchWithSearchOption(const kits::PoiSearchOption&, const kits::MapError& error) override {
    errors.push_back(error);
  }
  std::size_t answers() const { return results.size() + errors.size(); }
  std::vector<kits::PoiSearchResult> results;
  std::vector<kits::MapError> errors;
};

// The fields in order are the keyword, the page size, and a circle with the given centre and
// radius 10000. The first search shows the keyword arriving as keyword, and page_size and radius
// as 20 and 10000.
kits::PoiSearchOption nearby(double latitude, double longitude) {
  return {"-1", 20, {{latitude, longitude}, 10000}};
}

class MapSearcherTest : public KitsTest {
 protected:
  std::shared_ptr<SearchSpy> spy = std::make_shared<SearchSpy>();
  // The searcher is built in a lambda so its delegate is set before any test body runs. It is held
  // in a unique_ptr so a test can destroy it in the middle of a search.
  std::unique_ptr<kits::MapSearcher> searcher = [this] {
    auto made = std::make_unique<kits::MapSearcher>();
    made->setDelegate(spy);
    return made;
  }();
};

TEST_F(MapSearcherTest, SearchesAroundThePointWithEscapedValuesAndReadsThePlaces) {
  // The key holds a space, an ampersand, an equals sign and a plus, and each of these would split
  // or change the query if sent raw.
  kits::MapSearchServices::sharedServices().setApiKey("K Y&=1+");
  searcher->searchWithPoiSearchOption({"岚州 &", 20, {{30.5, 121.25}, 10000}});
  ASSERT_TRUE(pumpUntil([&] { return spy->answers() == 1; }));
  auto sent = sim.requestsTo(kNearby);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryField("keyword"), "岚州 &");
  EXPECT_EQ(sent[0].queryField("key"), "K Y&=1+");
  EXPECT_EQ(sent[0].queryField("page_size"), "20");
  EXPECT_EQ(sent[0].queryField("radius"), "10000");
  // Coordinates are sent with six decimals, so 30.5 becomes "30.500000" and 121.25 becomes
  // "121.250000".
  EXPECT_EQ(sent[0].queryField("lat"), "30.500000");
  EXPECT_EQ(sent[0].queryField("lng"), "121.250000");
  // Finding "&=1" in the raw query would mean the key went out unescaped and its ampersand started
  // a new field.
  EXPECT_EQ(sent[0].query.find("&=1"), std::string::npos) << sent[0].query;
  ASSERT_EQ(spy->results.size(), 1u);
  // The simulator's answer for this keyword has no places. The default nearby answer used by the
  // second search has 12.
  EXPECT_TRUE(spy->results[0].data.empty());

  searcher->searchWithPoiSearchOption(nearby(30.5, 121.25));
  ASSERT_TRUE(pumpUntil([&] { return spy->answers() == 2; }));
  ASSERT_EQ(spy->results.size(), 2u);
  const auto& places = spy->results[1].data;
  ASSERT_EQ(places.size(), 12u);
  EXPECT_EQ(places[0].title, "岚州市民中心");
  EXPECT_EQ(places[0].address, "岚州市澜屿区市民大道1号");
  // The searches' log lines name the path at most, never the point.
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("30.5"), std::string::npos) << line;
}

TEST_F(MapSearcherTest, FailuresReachTheDelegateWithACode) {
  struct Case {
    portalsim::ScriptedAnswer answer;
    int code;
  };
  // Each case pairs a failure with the code the test expects. HTTP 500 gives 500. A body whose
  // status is 1 gives 1. A body that is not an object gives 200, the HTTP status of the reply. A
  // dropped connection gives 0.
  for (const Case& c : {Case{{.status = 500, .body = "{}"}, 500}, Case{{.body = R"({"status":1,"data":[]})"}, 1},
                        Case{{.body = "[1]"}, 200}, Case{{.dropConnection = true}, 0}}) {
    sim.script(kNearby, c.answer);
    // Counting from the errors already recorded lets the loop wait for exactly one new error per
    // case.
    const std::size_t before = spy->errors.size();
    searcher->searchWithPoiSearchOption(nearby(30, 120));
    ASSERT_TRUE(pumpUntil([&] { return spy->errors.size() == before + 1; }));
    EXPECT_EQ(spy->errors.back().code, c.code);
    EXPECT_EQ(spy->errors.back().domain, kits::MapSearcher::kErrorDomain);
  }
  // Places that are not objects are passed over.
  sim.script(kNearby, {.body = R"({"status":0,"data":[3,{"title":"甲","address":"乙"},null]})"});
  // Of the three entries only the object is kept. The number 3 and null are skipped instead of
  // failing the whole answer, so data holds one place.
  searcher->searchWithPoiSearchOption(nearby(30, 120));
  ASSERT_TRUE(pumpUntil([&] { return spy->results.size() == 1; }));
  ASSERT_EQ(spy->results[0].data.size(), 1u);
  EXPECT_EQ(spy->results[0].data[0].title, "甲");
}

TEST_F(MapSearcherTest, ATenThousandPlaceAnswerGivesTheFirstTwoHundred) {
  std::string places;
  // Builds a comma-separated list of 10000 objects titled 地点1 to 地点10000. The searcher keeps them
  // in order and stops at 200, so the last one kept is 地点200.
  for (int i = 1; i <= 10000; ++i) {
    places += (i > 1 ? "," : "") + std::string(R"({"title":"地点)") + std::to_string(i) + R"(","address":"岚州"})";
  }
  sim.script(kNearby, {.body = R"({"status":0,"data":[)" + places + "]}"});
  searcher->searchWithPoiSearchOption(nearby(30, 120));
  ASSERT_TRUE(pumpUntil([&] { return spy->answers() == 1; }));
  ASSERT_EQ(spy->results.size(), 1u);
  ASSERT_EQ(spy->results[0].data.size(), 200u);
  EXPECT_EQ(spy->results[0].data.back().title, "地点200");
}

TEST_F(MapSearcherTest, OnlyTheLatestSearchAnswersAndNoneOutlivesTheSearcher) {
  // Only the first reply is delayed by 300 ms. With times = 1, the second search gets the
  // simulator's default answer of 12 places straight away.
  sim.script(kNearby, {.body = R"({"status":0,"data":[{"title":"旧"}]})", .delay = std::chrono::milliseconds(300),
                       .times = 1});
  searcher->searchWithPoiSearchOption(nearby(30, 120));
  // Waiting until the first request has reached the simulator makes sure the second search really
  // overlaps a request in flight.
  ASSERT_TRUE(pumpUntil([&] { return sim.requestsTo(kNearby).size() == 1; }));
  searcher->searchWithPoiSearchOption(nearby(30.01, 120));
  ASSERT_TRUE(pumpUntil([&] { return spy->answers() == 1; }));
  // Once the road is idle, the delayed first reply has arrived as well. A single result of 12
  // places shows that the older search's answer was dropped.
  ASSERT_TRUE(runUntilRoadIdle());
  ASSERT_EQ(spy->results.size(), 1u);
  EXPECT_EQ(spy->results[0].data.size(), 12u);

  sim.script(kNearby, {.body = R"({"status":0,"data":[]})", .delay = std::chrono::milliseconds(200), .times = 1});
  searcher->searchWithPoiSearchOption(nearby(30, 120));
  // Destroying the searcher while a 200 ms reply is pending must leave the spy hearing nothing
  // more, so answers stays at 1.
  searcher.reset();
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_EQ(spy->answers(), 1u);
}

TEST(ReaderLocationTest, TheSettingGivesAFixOrAFailure) {
  struct Case {
    const char* setting;
    std::optional<kits::LocationCoordinate2D> fix;
    int code;
  };
  // An unset setting gives kDefault. Two finite numbers in range give that fix, and "denied" gives
  // kDenied. Everything else gives kUnavailable, including a latitude of 91, one number, three
  // numbers or nan.
  const Case cases[] = {
      {nullptr, kits::ReaderLocation::kDefault, 0},
      {"31.5,-120.25", kits::LocationCoordinate2D{31.5, -120.25}, 0},
      {"denied", std::nullopt, kits::ReaderLocation::kDenied},
      {"unavailable", std::nullopt, kits::ReaderLocation::kUnavailable},
      {"91,10", std::nullopt, kits::ReaderLocation::kUnavailable},
      {"31.5", std::nullopt, kits::ReaderLocation::kUnavailable},
      {"1,2,3", std::nullopt, kits::ReaderLocation::kUnavailable},
      {"nan,1", std::nullopt, kits::ReaderLocation::kUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    // Each case writes the setting before reading it, so no case depends on the value left by the
    // one before.
    foundation::changeSetting("LANXI_LOCATION", c.setting ? c.setting : "");
    const auto reading = kits::ReaderLocation::current();
    ASSERT_EQ(reading.coordinate.has_value(), c.fix.has_value());
    if (c.fix) {
      EXPECT_EQ(reading.coordinate->latitude, c.fix->latitude);
      EXPECT_EQ(reading.coordinate->longitude, c.fix->longitude);
    } else {
      EXPECT_EQ(reading.error.code, c.code);
      EXPECT_EQ(reading.error.domain, kits::ReaderLocation::kErrorDomain);
    }
  }
  // Clears the setting so later tests do not inherit the last case's "nan,1".
  foundation::changeSetting("LANXI_LOCATION", "");
}

// What a map told its delegate; it makes reusable pins for point annotations.
class MapSpy : public kits::MapViewDelegate {
 public:
  void mapViewDidUpdateUserLocation(kits::MapView&, const kits::UserLocation& location, bool) override {
    fixes.push_back(location.coordinate());
  }
  void mapViewDidFailToLocateUserWithError(kits::MapView&, const kits::MapError& error) override {
    failures.push_back(error);
  }
  void mapViewRegionDidChangeAnimated(kits::MapView&, bool animated) override { regionChanges.push_back(animated); }
  std::shared_ptr<kits::AnnotationView> mapViewViewForAnnotation(
      kits::MapView& map, const std::shared_ptr<kits::Annotation>& annotation) override {
    // Returning nullptr for anything but a PointAnnotation makes the map fall back to its own dot,
    // which the last annotation test checks.
    if (!std::dynamic_pointer_cast<kits::PointAnnotation>(annotation)) return nullptr;
    // A pin that left the map is handed out again for the "pin" identifier. A new one is built
    // only when none is waiting, so one object can serve several annotations in turn.
    auto pin = std::dynamic_pointer_cast<kits::PinAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier("pin"));
    if (!pin) pin = std::make_shared<kits::PinAnnotationView>(annotation, "pin");
    pin->setImage(graphics::Image::named("poi_mylocation_icon"));
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    return pin;
  }
  std::vector<kits::LocationCoordinate2D> fixes;
  std::vector<kits::MapError> failures;
  std::vector<bool> regionChanges;
};

class MapViewTest : public ::testing::Test {
 protected:
  // Zoom 15 fixes the scale the drag test computes with. Advancing one second lets layout settle
  // before any test touches the map.
  MapViewTest() {
    h.start(screen);
    map->setDelegate(spy);
    map->setZoomLevel(15);
    screen->view()->addSubview(map);
    h.advance(1);
  }
  // Clears the location setting even when an assertion ends the test early.
  ~MapViewTest() override { foundation::changeSetting("LANXI_LOCATION", ""); }
  // Passing nullptr converts into window coordinates, which is where the harness presses.
  graphics::Point onScreen(graphics::Point point) const { return map->convertPointToView(point, nullptr); }
  // Runs one pass of the run loop. Location answers are delivered on the following pass, not
  // inside setShowsUserLocation, as the first check of the location test shows.
  void turn() { foundation::RunLoop::main().runOnce(); }

  harness::AppHarness h;
  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  std::shared_ptr<kits::MapView> map = std::make_shared<kits::MapView>(graphics::Rect{0, 0, 375, 300});
  std::shared_ptr<MapSpy> spy = std::make_shared<MapSpy>();
};

TEST_F(MapViewTest, TheReaderIsFoundOnALaterTurnUnlessTheLocationWentOffBefore) {
  foundation::changeSetting("LANXI_LOCATION", "31.5,120.25");
  map->setShowsUserLocation(true);
  EXPECT_TRUE(spy->fixes.empty());
  turn();
  ASSERT_EQ(spy->fixes.size(), 1u);
  EXPECT_EQ(spy->fixes[0].latitude, 31.5);
  EXPECT_TRUE(map->userLocation().isLocated());

  // Switching off, on and off again before any turn must leave no fix pending. Two turns give any
  // queued answer time to arrive, and the count stays at 1.
  map->setShowsUserLocation(false);
  map->setShowsUserLocation(true);
  map->setShowsUserLocation(false);
  turn();
  turn();
  EXPECT_EQ(spy->fixes.size(), 1u);

  foundation::changeSetting("LANXI_LOCATION", "denied");
  map->setShowsUserLocation(true);
  turn();
  ASSERT_EQ(spy->failures.size(), 1u);
  EXPECT_EQ(spy->failures[0].code, kits::ReaderLocation::kDenied);
}

TEST_F(MapViewTest, ADragPansTheMapAndReportsTheNewRegionOnceItEnds) {
  const kits::LocationCoordinate2D start = map->centerCoordinate();
  const graphics::Point from = onScreen({200, 150});
  h.press(from);
  h.move({from.x + 50, from.y});
  h.move({from.x + 100, from.y + 40});
  // No region report comes during the drag. It comes once on release, with animated false.
  EXPECT_TRUE(spy->regionChanges.empty());
  h.release();
  h.advance(0.1);
  ASSERT_EQ(spy->regionChanges, std::vector<bool>{false});
  // Pixels per degree at zoom 15 are 256 × 2^15 / 360 = 8388608 / 360 ≈ 23301.69. So the 100-pixel
  // move east shifts the longitude by about 0.0042915 degrees, and the 40-pixel move south shifts
  // the latitude by about 0.0017166.
  const double perDegree = 256 * std::exp2(15) / 360;
  // The ground follows the finger: dragged east and south, the centre lies west and north.
  EXPECT_NEAR(map->centerCoordinate().longitude, start.longitude - 100 / perDegree, 1e-9);
  EXPECT_NEAR(map->centerCoordinate().latitude, start.latitude + 40 / perDegree, 1e-9);

  map->setCenterCoordinate({30, 120}, true);
  // The animated centring reports only when it ends. At 0.01 s before kCentringSeconds there is
  // still one report, and at 0.01 s after there are two, the second one animated.
  h.advance(kits::MapView::kCentringSeconds - 0.01);
  EXPECT_EQ(spy->regionChanges.size(), 1u);
  h.advance(0.02);
  EXPECT_EQ(spy->regionChanges, (std::vector<bool>{false, true}));
  // Once centred, the coordinate lies at half of the map's 375-pixel width, 187.5.
  EXPECT_EQ(map->convertCoordinate({30, 120}).x, 375.0 / 2);
}

TEST_F(MapViewTest, AnnotationsGetReusablePinsThatDropAndShowACallout) {
  map->setCenterCoordinate({30, 120});
  auto here = std::make_shared<kits::PointAnnotation>();
  here->setCoordinate({30.001, 120.002});
  here->setTitle("我的位置");
  here->setSubtitle("我的当前所在的位置");
  map->addAnnotation(here);
  auto pin = std::dynamic_pointer_cast<kits::PinAnnotationView>(map->viewForAnnotation(*here));
  ASSERT_TRUE(pin);
  // The pin's drop shows as a position animation right after the annotation is added. After a
  // one-second advance the pin rests on the annotation's converted coordinate.
  EXPECT_TRUE(pin->layer().animationForKey("position"));
  h.advance(1);
  EXPECT_EQ(pin->center(), map->convertCoordinate(here->coordinate()));

  // Each tap toggles the callout. Its text is the title and the subtitle joined by a newline.
  ASSERT_TRUE(h.tap(pin));
  ASSERT_TRUE(pin->calloutView());
  EXPECT_EQ(pin->calloutView()->text(), "我的位置\n我的当前所在的位置");
  ASSERT_TRUE(h.tap(pin));
  EXPECT_FALSE(pin->calloutView());

  // Removing the annotation takes the pin off the map. Adding another point annotation then gets
  // that same pin back through dequeue, rebound to the new annotation.
  map->removeAnnotation(here);
  EXPECT_TRUE(map->annotations().empty());
  EXPECT_EQ(pin->superview(), nullptr);
  auto there = std::make_shared<kits::PointAnnotation>();
  there->setCoordinate({30, 120});
  map->addAnnotation(there);
  EXPECT_EQ(map->viewForAnnotation(*there), pin);
  EXPECT_EQ(pin->annotation(), there);

  // An annotation the delegate makes no view for shows the map's own dot.
  class Other : public kits::Annotation {
    kits::LocationCoordinate2D coordinate() const override { return {30, 120}; }
  };
  // Other is not a point annotation and MapSpy makes no view for it, so the map uses its own dot,
  // kDotSize wide.
  auto other = std::make_shared<Other>();
  map->addAnnotation(other);
  auto dot = map->viewForAnnotation(*other);
  ASSERT_TRUE(dot);
  EXPECT_FALSE(std::dynamic_pointer_cast<kits::PinAnnotationView>(dot));
  EXPECT_EQ(dot->bounds().width(), kits::AnnotationView::kDotSize);
}

}  // namespace
