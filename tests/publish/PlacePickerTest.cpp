/*
 * Checks the compose screen's place label and the map place picker it presents, using a fixture
 * whose simulator answers the nearby-place search. ComposeStandIn sets up the toolbar and the
 * locator in the same way the compose screen does. The fixture's helpers open the picker, read its
 * rows and check marks, tap rows and bar buttons, and drag the map, and each one turns the harness
 * clock so the searches it starts can answer. Tests count requests to one path to know how many
 * answers to wait for. They script delayed, empty or failed answers to check which answer fills
 * the list and what the label keeps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/MapSearchServices.h"
#include "platform/kits/MapSearcher.h"
#include "platform/kits/MapView.h"
#include "platform/kits/PinAnnotationView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "publish/MyAddressController.h"
#include "publish/PlaceLabelLocator.h"
#include "publish/SelectAddressMapViewController.h"
#include "publish/SetoutMediaView.h"
#include "publish/SetoutMediaViewDelegate.h"
#include "shell/BaseViewController.h"
#include "support/ReaderFixture.h"
#include "widgets/ScreenSize.h"

namespace {

// The one path every nearby search goes to, so the number of requests to it is the number of
// searches sent so far.
constexpr const char* kNearby = "/services/place/nearby";
// Where the reader stands in these tests; no log line may tell it.
constexpr const char* kReaderAt = "31.234567,121.765432";

using Rows = std::vector<std::pair<std::string, std::string>>;

// The compose screen's part in the place: its toolbar with the place
// label, and the locator it owns, set up and called as the compose screen
// does.
class ComposeStandIn : public BaseViewController, public SetoutMediaViewDelegate {
 public:
  // The toolbar is made and added before initMapView is handed its label, and the label is set
  // blank after that call, so the screen shows the blank label until an answer names a place.
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    toolbar = SetoutMediaView::initWithFrame({0, 185, screenWidth(), 70});
    toolbar->setDelegate(std::dynamic_pointer_cast<SetoutMediaViewDelegate>(shared_from_this()));
    view()->addSubview(toolbar);
    place->initMapView(*view(), toolbar->addressLbl());
    toolbar->addressLbl()->setText(PlaceLabelLocator::kBlankLabel);
  }
  // Only the place type starts the picker; any other media type does nothing on this screen.
  void didSelectedSetoutMediaWithType(SetoutMediaType type, int) override {
    if (type == SetoutMediaType::place) place->gotoSelectAddress(*this);
  }
  std::string label() const { return toolbar->addressLbl()->text(); }

  std::shared_ptr<SetoutMediaView> toolbar;
  // Made with the screen, so the locator already exists when viewDidLoad calls initMapView on it.
  std::shared_ptr<PlaceLabelLocator> place = std::make_shared<PlaceLabelLocator>();
};

class PlacePickerTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    // The position as "lat,lng"; the first test expects it split into lat 31.234567 and lng
    // 121.765432 in the query.
    foundation::changeSetting("LANXI_LOCATION", kReaderAt);
  }
  // Emptied after each test so that one test's position, or its "denied", does not carry over.
  void TearDown() override { foundation::changeSetting("LANXI_LOCATION", ""); }

  void openCompose() { nav = h.start(compose); }
  // Waits for the searches under way to answer (but those the simulator
  // holds), turning the clock for what the answers start.
  bool answered(std::size_t searches, std::size_t held = 0) {
    // Counts every search since the start, not only new ones: after opening the picker,
    // answered(2) means the compose screen's search plus the picker's first.
    return h.runUntil([&] { return sim.requestsTo(kNearby).size() >= searches; }) && settle(held);
  }
  bool settle(std::size_t held = 0) {
    // Twenty rounds of 0.1 seconds, two seconds of clock in all; each round first waits until only
    // `held` requests are still open, and the first wait that fails ends with false.
    for (int i = 0; i < 20; ++i) {
      if (!h.runUntilRoadHolds(held)) return false;
      h.advance(0.1);
    }
    return true;
  }
  bool openPicker() {
    if (!h.tap(compose->toolbar->addressLbl())) return false;
    // One second of clock for the picker's presentation before looking for it.
    h.advance(1);
    return picker() != nullptr;
  }
  std::shared_ptr<SelectAddressMapViewController> picker() const {
    return std::dynamic_pointer_cast<SelectAddressMapViewController>(nav->presentedViewController());
  }
  std::shared_ptr<MyAddressController> screen() const {
    auto shown = picker();
    // The list screen is the root of the presented navigation; null while no picker is shown.
    return shown ? std::dynamic_pointer_cast<MyAddressController>(shown->viewControllers().front()) : nullptr;
  }
  // Every row, the ones out of view too, as the list fills its cells.
  Rows rows() const {
    Rows shown;
    auto list = screen();
    auto& table = *list->tableView();
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      // Asks the list's data source rather than the table, so rows scrolled out of view are built
      // and read too.
      auto cell = list->cellForRowAtIndexPath(table, {0, row});
      shown.emplace_back(cell->textLabel()->text(), cell->detailTextLabel()->text());
    }
    return shown;
  }
  std::vector<int> checked() const {
    std::vector<int> marked;
    auto& table = *screen()->tableView();
    // Unlike rows(), only visible rows are looked at, so a check mark scrolled out of view would
    // not be seen.
    for (const auto& path : table.indexPathsForVisibleRows()) {
      if (table.cellForRowAtIndexPath(path)->accessoryType() == ui::TableViewCellAccessoryType::Checkmark)
        marked.push_back(path.row);
    }
    return marked;
  }
  bool tapRow(int row) { return h.tap(screen()->tableView()->cellForRowAtIndexPath({0, row})); }
  bool tapBarButton(bool right) {
    // Right is the confirm button, which hands the chosen place back; left is cancel.
    auto item = right ? screen()->navigationItem()->rightBarButtonItem() : screen()->navigationItem()->leftBarButtonItem();
    const bool tapped = h.tap(item->customView());
    h.advance(1);
    return tapped;
  }
  // A drag across the map, then the searches it starts.
  void dragMap(double dx) {
    // Converting to nullptr gives window coordinates, which are what the harness pan takes.
    const graphics::Rect map = screen()->mapView()->convertRectToView(screen()->mapView()->bounds(), nullptr);
    const graphics::Point from{map.midX(), map.midY() + 40};
    // Starts 40 points below the map's centre and moves dx across and 30 down; a negative dx drags
    // left, which moves the centre east.
    h.pan(from, {from.x + dx, from.y + 30});
    h.advance(0.1);
  }

  std::shared_ptr<ComposeStandIn> compose = std::make_shared<ComposeStandIn>();
  std::shared_ptr<ui::NavigationController> nav;
  // Captures every log line written during the test, for the last check of the first test.
  foundation::LogCapture logs;
};

TEST_F(PlacePickerTest, TheLabelTakesTheNearestPlaceAndThePickerListsThePlacesAround) {
  openCompose();
  ASSERT_TRUE(answered(1));
  // The label takes the title of the nearest place from the first answer.
  EXPECT_EQ(compose->label(), "岚州市民中心");
  auto sent = sim.requestsTo(kNearby);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryField("keyword"), "-1");
  EXPECT_EQ(sent[0].queryField("page_size"), "20");
  EXPECT_EQ(sent[0].queryField("radius"), "10000");
  EXPECT_EQ(sent[0].queryField("lat"), "31.234567");
  EXPECT_EQ(sent[0].queryField("lng"), "121.765432");
  EXPECT_EQ(sent[0].queryField("key"), kits::MapSearchServices::sharedServices().apiKey());

  ASSERT_TRUE(openPicker());
  EXPECT_EQ(h.findText("位置") != nullptr, true);
  // Two searches: the compose screen's and the picker's own around the map centre.
  ASSERT_TRUE(answered(2));
  // The picker searched around the reader, where the map is centred.
  EXPECT_EQ(sim.requestsTo(kNearby)[1].queryField("lat"), "31.234567");
  auto& map = *screen()->mapView();
  EXPECT_EQ(map.zoomLevel(), 15);
  EXPECT_FALSE(map.showsUserLocation());
  ASSERT_EQ(map.annotations().size(), 1u);
  auto pin = std::dynamic_pointer_cast<kits::PinAnnotationView>(map.viewForAnnotation(*map.annotations()[0]));
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->reuseIdentifier(), "annotation");
  EXPECT_TRUE(pin->animatesDrop());
  EXPECT_EQ(map.annotations()[0]->title(), "我的位置");

  const Rows shown = rows();
  ASSERT_EQ(shown.size(), 12u);
  // The first row stands for the reader's own place and carries the nearest place's title as its
  // detail.
  EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"[我的位置]", "岚州市民中心"}));
  EXPECT_EQ(shown[1], (std::pair<std::string, std::string>{"澜屿公园", "岚州市澜屿区滨江路66号"}));
  EXPECT_EQ(shown[2].first, "岚州图书馆新馆");
  // Row 0 starts checked; each tap moves the single check mark to the tapped row.
  EXPECT_EQ(checked(), std::vector<int>{0});
  ASSERT_TRUE(tapRow(1));
  EXPECT_EQ(checked(), std::vector<int>{1});
  ASSERT_TRUE(tapRow(2));
  EXPECT_EQ(checked(), std::vector<int>{2});
  ASSERT_TRUE(tapBarButton(true));
  EXPECT_EQ(picker(), nullptr);
  // Confirming hands back the checked row's title, here row 2's.
  EXPECT_EQ(compose->label(), "岚州图书馆新馆");

  // Neither the searches nor the logs tell where the reader is.
  for (const auto& line : logs.lines()) {
    // Only the coordinate prefixes are searched for, so the position cannot hide in any longer
    // form of the numbers.
    EXPECT_EQ(line.find("31.23"), std::string::npos) << line;
    EXPECT_EQ(line.find("121.76"), std::string::npos) << line;
  }
}

TEST_F(PlacePickerTest, AMoveOfTheMapSearchesAgainAndTheCheckMarkGoesBackToTheFirstRow) {
  openCompose();
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(answered(2));
  ASSERT_TRUE(tapRow(2));
  // With no times given, this answer holds for every later search until clearScripts.
  sim.script(kNearby, {.body = R"({"status":0,"data":[{"title":"滨江码头","address":"岚州市澜屿区滨江路1号"},)"
                               R"({"title":"渡口","address":"岚州市澜屿区渡口路"}]})"});
  const kits::LocationCoordinate2D before = screen()->mapView()->centerCoordinate();
  dragMap(-120);
  ASSERT_TRUE(answered(3));
  // The map moved east under the finger: the search went around its new centre.
  EXPECT_GT(screen()->mapView()->centerCoordinate().longitude, before.longitude);
  EXPECT_EQ(screen()->targetLocation().longitude, screen()->mapView()->centerCoordinate().longitude);
  EXPECT_NE(sim.requestsTo(kNearby)[2].queryField("lng"), "121.765432");
  // Two results make two rows: the first result only appears as the detail of the own-place row.
  EXPECT_EQ(rows(), (Rows{{"[我的位置]", "滨江码头"}, {"渡口", "岚州市澜屿区渡口路"}}));
  // A new answer moves the check mark back to row 0, although row 2 was checked before the drag.
  EXPECT_EQ(checked(), std::vector<int>{0});
  ASSERT_TRUE(tapBarButton(true));
  EXPECT_EQ(compose->label(), "滨江码头");
}

TEST_F(PlacePickerTest, CancelChangesNothingAndALateAutomaticAnswerKeepsTheChosenPlace) {
  // The compose screen's own search hangs until let go.
  sim.script(kNearby, {.body = R"({"status":0,"data":[{"title":"迟到的地点","address":""}]})",
                       .delay = std::chrono::hours(1), .times = 1});
  openCompose();
  // The compose screen's search has gone but is held; the picker's searches answer normally.
  ASSERT_TRUE(h.runUntil([&] { return sim.requestsTo(kNearby).size() == 1; }));
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(answered(2, 1));
  ASSERT_TRUE(tapRow(3));
  // Cancel closes the picker without handing back row 3, so the label stays blank.
  ASSERT_TRUE(tapBarButton(false));  // 取消
  EXPECT_EQ(picker(), nullptr);
  EXPECT_EQ(compose->label(), PlaceLabelLocator::kBlankLabel);

  ASSERT_TRUE(openPicker());
  // The third search is the reopened picker's, while the first one is still held.
  ASSERT_TRUE(answered(3, 1));
  ASSERT_TRUE(tapRow(3));
  ASSERT_TRUE(tapBarButton(true));
  EXPECT_EQ(compose->label(), "汐湾小区");

  sim.clearScripts();
  // clearScripts lets the held answer through; the locator stores its result but does not
  // overwrite the place the reader chose.
  ASSERT_TRUE(h.runUntil([&] { return !compose->place->poiSearchResult().data.empty(); }));
  EXPECT_EQ(compose->place->poiSearchResult().data[0].title, "迟到的地点");
  EXPECT_EQ(compose->label(), "汐湾小区");
}

TEST_F(PlacePickerTest, OnlyTheLatestSearchFillsTheList) {
  openCompose();
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(answered(2));
  sim.script(kNearby, {.body = R"({"status":0,"data":[{"title":"旧的答案","address":""}]})",
                       .delay = std::chrono::hours(1), .times = 1});
  dragMap(-80);
  ASSERT_TRUE(h.runUntil([&] { return sim.requestsTo(kNearby).size() == 3; }));
  dragMap(60);
  // The second drag's search is the fourth, and it answers at once with the default places.
  ASSERT_TRUE(answered(4));
  sim.clearScripts();  // the older answer comes now
  ASSERT_TRUE(settle());
  const Rows shown = rows();
  ASSERT_EQ(shown.size(), 12u);
  // The list still shows the default places after the held third answer arrives, so a late answer
  // to an older search does not replace a newer one.
  EXPECT_EQ(shown[0].second, "岚州市民中心");
}

TEST_F(PlacePickerTest, AnEmptyAnswerEmptiesTheListAndHandsBackNothing) {
  openCompose();
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(answered(2));
  ASSERT_TRUE(tapRow(1));
  // status 0 with an empty data array: a successful search that finds nothing.
  sim.script(kNearby, {.body = R"({"status":0,"count":0,"data":[]})"});
  dragMap(-100);
  ASSERT_TRUE(answered(3));
  EXPECT_TRUE(rows().empty());
  ASSERT_TRUE(tapBarButton(true));
  EXPECT_EQ(picker(), nullptr);
  // With no rows, confirming hands back nothing, and the label keeps the place the first search
  // gave it, although row 1 had been tapped.
  EXPECT_EQ(compose->label(), "岚州市民中心");

  // A failed search keeps the list it had.
  ASSERT_TRUE(openPicker());
  // The empty-answer script still holds, so the reopened picker's search also comes back empty.
  ASSERT_TRUE(answered(4));
  EXPECT_TRUE(rows().empty());
  sim.clearScripts();
  dragMap(-100);
  ASSERT_TRUE(answered(5));
  ASSERT_EQ(rows().size(), 12u);
  // A server error, unlike an empty success, leaves the twelve rows in place.
  sim.script(kNearby, {.status = 500, .body = "{}"});
  dragMap(100);
  ASSERT_TRUE(answered(6));
  EXPECT_EQ(rows().size(), 12u);
}

TEST_F(PlacePickerTest, AnEmptyFirstAnswerLeavesTheLabelBlank) {
  sim.script(kNearby, {.body = R"({"status":0,"data":[]})"});
  openCompose();
  ASSERT_TRUE(answered(1));
  // An empty first answer leaves the blank label.
  EXPECT_EQ(compose->label(), PlaceLabelLocator::kBlankLabel);
}

TEST_F(PlacePickerTest, ARefusedLocationShowsTheAlertOnEachScreenAndSearchesNothing) {
  foundation::changeSetting("LANXI_LOCATION", "denied");
  openCompose();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(h.findText("无法使用地理位置"));
  EXPECT_TRUE(h.findText("请在iPhone的“设置-隐私-定位服务”中允许岚汐报事访问你的地理位置"));
  EXPECT_EQ(compose->label(), PlaceLabelLocator::kBlankLabel);
  // With the location refused, no search is sent at all, not even an empty one.
  EXPECT_TRUE(sim.requestsTo(kNearby).empty());
  ASSERT_TRUE(h.tapText("确定"));
  h.advance(1);
  EXPECT_FALSE(h.findText("无法使用地理位置"));

  // The picker stays empty until the reader moves the map.
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(h.findText("无法使用地理位置"));
  ASSERT_TRUE(h.tapText("确定"));
  h.advance(1);
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(sim.requestsTo(kNearby).empty());
  dragMap(-100);
  // The drag's search is the first one sent in this test.
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(rows().size(), 12u);
}

TEST_F(PlacePickerTest, APickerThatGoesCancelsItsSearch) {
  openCompose();
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(openPicker());
  ASSERT_TRUE(answered(2));
  // Holds only the search the next drag starts, so the picker is still waiting for it when it
  // goes.
  sim.script(kNearby, {.body = R"({"status":0,"data":[]})", .delay = std::chrono::hours(1), .times = 1});
  dragMap(-80);
  ASSERT_TRUE(h.runUntil([&] { return sim.requestsTo(kNearby).size() == 3; }));
  std::weak_ptr<MyAddressController> gone = screen();
  ASSERT_TRUE(tapBarButton(false));
  ASSERT_TRUE(settle());
  // Once cancelled and settled, nothing else holds the list screen, and it is freed.
  EXPECT_TRUE(gone.expired());
  sim.clearScripts();
  ASSERT_TRUE(settle());
  // The held answer, released after the picker has gone, leaves the label with its first place.
  EXPECT_EQ(compose->label(), "岚州市民中心");
}

}  // namespace
