/*
 * Exercises the asset picker against a photo library kept as folders of files under
 * AssetsLibrary::rootDirectory(). SetUpTestSuite makes a small picture, a short movie and a
 * full-size camera photo once in a temp directory, and each test copies or writes the files it
 * needs. open() presents the picker over a base screen with a PickReceiver that records the file
 * names it is handed. Helpers then walk the album list, the grid and the preview. Thumbnails and
 * preview pictures arrive from background workers, so tests run the loop until no cell or page
 * still shows SDAssetThumbnail::kPlaceholder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Canvas.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "publish/ScreenParts.h"
#include "publish/PreviewViewController.h"
#include "publish/SDAssetCollectionCell.h"
#include "publish/SDAssetGroupViewCell.h"
#include "publish/SDAssetGroupViewController.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SDAssetThumbnail.h"
#include "publish/SDAssetViewController.h"
#include "publish/SDZoomScrollView.h"
#include "shell/BaseViewController.h"
#include "support/AppHarness.h"
#include "support/FindView.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// The compose screen's side of the picker: what it was handed, call by call.
class PickReceiver : public SDAssetControllerDelegate {
 public:
  // Keeps only each asset's file name and which picker called, so tests compare hand-overs by name
  // and in order, one entry per call.
  void assetsPickerController(SDAssetPickerController& picker,
                              const std::vector<std::shared_ptr<media::LibraryAsset>>& assets) override {
    from = &picker;
    Names names;
    for (const auto& asset : assets) names.push_back(fs::path(asset->path()).filename().string());
    calls.push_back(names);
  }
  SDAssetPickerController* from = nullptr;
  std::vector<Names> calls;
};

// A library of three albums: 相机胶卷 with photos p00 … p19 and the movie
// v20, 家人 with two photos, 旅行 with two movies. The pictures, the movie
// and a photo the size a phone's camera makes are made once for the suite
// and copied into each test's library.
class SDAssetPickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the folder name gives separate test processes separate media folders.
    media_ = fs::temp_directory_path() / ("lanxi-picker-media-" + std::to_string(::getpid()));
    fs::create_directories(media_);
    testmedia::Movie movie;
    movie.width = 160;
    movie.height = 120;
    movie.seconds = 1;
    movie.audioChannels = 0;
    // made_ is true only if all three files were made. Tests assert it before copying, so a
    // missing source fails with an assertion rather than an exception from copy_file.
    made_ = testmedia::makePicture(media_ / "photo.jpg", 64, 48) && testmedia::makeMovie(media_ / "movie.mov", movie) &&
            testmedia::makeNoisyPhoto(media_ / "camera.jpg");
  }
  static void TearDownTestSuite() { fs::remove_all(media_); }

  SDAssetPickerTest() { nav = h.start(std::make_shared<BaseViewController>()); }

  // Builds 21 items in 相机胶卷 (20 photos and v20.mov), two photos in 家人, and two movies in 旅行. The
  // album counts in the listing test follow from this: photos only gives 20 and 2, movies only
  // gives 1 and 2.
  void fillLibrary() {
    ASSERT_TRUE(made_);
    const fs::path root = media::AssetsLibrary::rootDirectory();
    for (const char* album : {"相机胶卷", "家人", "旅行"}) fs::create_directories(root / album);
    for (int i = 0; i < 20; ++i) {
      // Names are zero-padded below ten, so i = 3 gives p03.jpg and i = 12 gives p12.jpg. The
      // tests rely on grid item 9 being p09.jpg.
      const std::string name = (i < 10 ? "p0" : "p") + std::to_string(i) + ".jpg";
      fs::copy_file(media_ / "photo.jpg", root / "相机胶卷" / name);
    }
    fs::copy_file(media_ / "movie.mov", root / "相机胶卷" / "v20.mov");
    fs::copy_file(media_ / "photo.jpg", root / "家人" / "a.jpg");
    fs::copy_file(media_ / "photo.jpg", root / "家人" / "b.jpg");
    fs::copy_file(media_ / "movie.mov", root / "旅行" / "x.mov");
    fs::copy_file(media_ / "movie.mov", root / "旅行" / "y.mp4");
  }

  void copyInto(const std::string& album, const fs::path& made, const std::string& name) {
    const fs::path folder = fs::path(media::AssetsLibrary::rootDirectory()) / album;
    fs::create_directories(folder);
    fs::copy_file(made, folder / name);
  }
  // Writes bytes as given for broken or hand-made files. An empty string leaves an empty file.
  static void writeFile(const std::string& album, const std::string& name, const std::string& bytes) {
    const fs::path folder = fs::path(media::AssetsLibrary::rootDirectory()) / album;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  // Presented over the screen as the compose screen presents it; the
  // library answers once the presentation has returned.
  void open(int assetsType, std::optional<int> maximumCount = std::nullopt) {
    // Without a count, the picker's own default limit applies; the selection test expects 8.
    picker = maximumCount ? std::make_shared<SDAssetPickerController>(assetsType, *maximumCount)
                          : std::make_shared<SDAssetPickerController>(assetsType);
    picker->setM_delegate(receiver);
    nav->presentViewController(picker, true);
    // One second lets the presentation finish and the library's answer arrive.
    h.advance(1);
  }
  void close() {
    picker->dismissViewController(false);
    h.advance(1);
  }
  bool isOpen() const { return nav->presentedViewController() == picker; }

  std::shared_ptr<SDAssetGroupViewController> albums() const {
    return std::dynamic_pointer_cast<SDAssetGroupViewController>(picker->viewControllers().front());
  }
  std::shared_ptr<SDAssetViewController> grid() const {
    return std::dynamic_pointer_cast<SDAssetViewController>(picker->topViewController());
  }
  std::shared_ptr<ui::CollectionView> photos() const { return parts::photos(*grid()); }
  std::shared_ptr<ui::Button> previewButton() const { return parts::previewButton(*grid()); }
  std::shared_ptr<ui::Button> finishButton() const { return parts::finishButton(*grid()); }
  Rows rows() const {
    Rows shown;
    // The rows are read back through the table's own cells, giving each album's title and its
    // count text.
    auto& table = *harness::firstOf<ui::TableView>(*albums());
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = table.cellForRowAtIndexPath({0, row});
      shown.emplace_back(cell->textLabel()->text(), cell->detailTextLabel()->text());
    }
    return shown;
  }
  bool openAlbum(const std::string& name) {
    // Returns false if the album name is not on screen. Otherwise it waits a second for the push
    // and reports whether a grid is now on top.
    if (!h.tapText(name)) return false;
    h.advance(1);
    return grid() != nullptr;
  }
  std::shared_ptr<SDAssetCollectionCell> item(int index) const {
    auto cell = photos()->cellForItemAtIndexPath({0, index});
    return std::dynamic_pointer_cast<SDAssetCollectionCell>(cell);
  }
  bool tapItem(int index) { return h.tap(item(index)); }
  std::vector<std::shared_ptr<SDAssetCollectionCell>> tiles() const {
    std::vector<std::shared_ptr<SDAssetCollectionCell>> shown;
    // static_pointer_cast assumes every visible cell of the grid is an SDAssetCollectionCell.
    for (const auto& cell : photos()->visibleCells()) shown.push_back(std::static_pointer_cast<SDAssetCollectionCell>(cell));
    return shown;
  }
  std::vector<std::shared_ptr<ui::TableViewCell>> albumRows() const {
    return harness::firstOf<ui::TableView>(*albums())->visibleCells();
  }
  // Until every picture of the cells has come from the workers, one turn of
  // the loop at a time, each laid out as a frame would be; check is asked
  // after each turn.
  template <class Cell>
  bool untilAnswered(const std::function<std::vector<std::shared_ptr<Cell>>()>& cells,
                     const std::function<void()>& check = [] {}) {
    // Each turn lays out as a frame would, so newly shown cells request their pictures. check sees
    // every intermediate state, and the wait ends once no cell shows the placeholder.
    return h.runUntil([&] {
      ui::Application::shared().layoutIfNeeded();
      check();
      const auto shown = cells();
      return std::none_of(shown.begin(), shown.end(), [](const auto& cell) { return isPlaceholder(*cell->imageView()); });
    });
  }
  static bool isPlaceholder(const ui::ImageView& view) {
    // A cell still waiting is recognised only by its image's name equalling kPlaceholder.
    return view.image().name() == SDAssetThumbnail::kPlaceholder;
  }
  std::vector<int> selectedRows() const {
    std::vector<int> found;
    // Rows are kept in the order the grid returns them, which the tests expect to be the order
    // picked.
    for (const auto& path : grid()->indexPathsForSelectedItems()) found.push_back(path.row);
    return found;
  }
  std::string finishTitle() const { return finishButton()->currentTitle(); }
  bool tapBack(ui::ViewController& screen) {
    return h.tap(screen.navigationItem()->leftBarButtonItem()->customView());
  }

  // Static, so the files made in SetUpTestSuite are shared by every test in the suite.
  static inline fs::path media_;
  static inline bool made_ = false;
  harness::AppHarness h;
  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<SDAssetPickerController> picker;
  // Each test gets its own receiver, so calls starts empty.
  std::shared_ptr<PickReceiver> receiver = std::make_shared<PickReceiver>();
};

TEST_F(SDAssetPickerTest, ListsTheAlbumsOfItsKindCameraRollFirstWithTheirCounts) {
  fillLibrary();
  struct Case {
    int assetsType;
    Rows rows;
  };
  // Types 1 and 2 filter to photos and to movies, which drops albums left empty. Types 0 and 3
  // list everything.
  const std::vector<Case> cases = {
      {0, {{"相机胶卷", "21"}, {"家人", "2"}, {"旅行", "2"}}},
      {1, {{"相机胶卷", "20"}, {"家人", "2"}}},
      {2, {{"相机胶卷", "1"}, {"旅行", "2"}}},
      {3, {{"相机胶卷", "21"}, {"家人", "2"}, {"旅行", "2"}}},  // no filter: the library's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assetsType);
    open(c.assetsType);
    EXPECT_EQ(rows(), c.rows);
    auto first = harness::firstOf<ui::TableView>(*albums())->cellForRowAtIndexPath({0, 0});
    EXPECT_DOUBLE_EQ(first->imageView()->image().size().height, 78);
    EXPECT_EQ(first->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    // The second row begins 100 points down, and the poster in the first row is 78 points tall.
    EXPECT_DOUBLE_EQ(harness::firstOf<ui::TableView>(*albums())->rectForRowAtIndexPath({0, 1}).y(), 100);
    close();
  }

  // The list's back button closes the whole picker.
  open(1);
  auto title = std::dynamic_pointer_cast<ui::Label>(albums()->navigationItem()->titleView());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "选择相片");
  // Tapping back on the album list dismisses the whole picker and hands nothing to the receiver.
  ASSERT_TRUE(tapBack(*albums()));
  h.advance(1);
  EXPECT_FALSE(isOpen());
  EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(SDAssetPickerTest, AnEmptyOrRefusedLibraryListsNothing) {
  {
    foundation::LogCapture log;
    // An empty library logs 没有相册 but raises no alert.
    open(1);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(log.contains("没有相册"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    close();
  }
  fillLibrary();
  // With the permission setting denied, both enumerations log the refusal, yet only one alert is
  // shown.
  foundation::changeSetting("LANXI_PHOTOS_PERMISSION", "denied");
  foundation::LogCapture log;
  open(1);
  EXPECT_TRUE(rows().empty());
  // Both enumerations are refused; the reader hears of it once.
  int refusals = 0;
  // Counts the log lines that exactly equal the refusal message.
  for (const auto& line : log.lines()) refusals += line == "此应用无法使用您的照片或视频。";
  EXPECT_EQ(refusals, 2);
  const auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "不能访问相册");
  EXPECT_EQ(alerts[0]->message(), "请在iPhone的“设置-隐私-相册”中允许岚汐报事访问你的相册");
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
  ASSERT_TRUE(h.tapText("确定"));
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(SDAssetPickerTest, TheGridOpensOnItsLastItemWithBadgedVideos) {
  fillLibrary();
  open(0);
  ASSERT_TRUE(openAlbum("相机胶卷"));
  auto& collection = *photos();
  // 21 assets: 20 photos and 1 video.
  EXPECT_EQ(grid()->assets().size(), 21u);
  EXPECT_EQ(grid()->numberOfPhotos(), 20);
  EXPECT_EQ(grid()->numberOfVideos(), 1);
  // Seven lines of three make 793 points; the view shows 603 of them.
  EXPECT_DOUBLE_EQ(collection.contentOffset().y, 190);
  EXPECT_EQ(collection.frameForItemAtIndexPath({0, 20}), (graphics::Rect{268, 647, 102, 102}));
  EXPECT_EQ(finishButton()->frame(), (graphics::Rect{300, 566, 60, 30}));
  EXPECT_EQ(previewButton()->frame(), (graphics::Rect{15, 566, 50, 30}));
  EXPECT_EQ(finishTitle(), "完成");

  ASSERT_TRUE(item(20) && item(19));
  EXPECT_FALSE(item(20)->videoImageView()->isHidden());
  // Only the movie at item 20 shows the video badge.
  EXPECT_TRUE(item(19)->videoImageView()->isHidden());
  EXPECT_EQ(item(19)->selectedIconView()->image().name(), "asset_unchecked");
  EXPECT_EQ(item(19)->imageView()->frame(), (graphics::Rect{0, 0, 102, 102}));
  EXPECT_FALSE(item(19)->imageView()->image().isNull());
}

TEST_F(SDAssetPickerTest, SelectionStopsAtTheGivenNumberWithAnAlert) {
  fillLibrary();
  for (std::optional<int> given : {std::optional<int>(), std::optional<int>(3)}) {
    // With no count given the limit is 8, so the two passes pick 8 and then 3 items.
    const int limit = given.value_or(8);
    SCOPED_TRACE(limit);
    open(1, given);
    ASSERT_TRUE(openAlbum("相机胶卷"));
    EXPECT_EQ(finishTitle(), "完成");
    // Items 6 to 19 lie wholly in view.
    for (int i = 0; i < limit; ++i) ASSERT_TRUE(tapItem(6 + i));
    EXPECT_EQ(finishTitle(), "完成(" + std::to_string(limit) + ")");
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // The first item over the limit is item 14 for 8 and item 9 for 3, both still wholly in view.
    const int refused = 6 + limit;
    ASSERT_TRUE(tapItem(refused));
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "");
    EXPECT_EQ(alerts[0]->message(), "最多只能上传8张图片");
    ASSERT_TRUE(h.tapText("知道了"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(item(refused)->selectedIconView()->image().name(), "asset_unchecked");
    EXPECT_EQ(finishTitle(), "完成(" + std::to_string(limit) + ")");

    // One out lets another in.
    ASSERT_TRUE(tapItem(6));
    ASSERT_TRUE(tapItem(refused));
    EXPECT_EQ(item(refused)->selectedIconView()->image().name(), "asset_checked");
    EXPECT_EQ(static_cast<int>(selectedRows().size()), limit);
    // Tapping each selected row again clears them all, and the title returns to a count of 0.
    for (int row : selectedRows()) ASSERT_TRUE(tapItem(row));
    EXPECT_EQ(finishTitle(), "完成(0)");
    close();
  }
}

TEST_F(SDAssetPickerTest, FinishHandsOverTheItemsInTheOrderPickedAndCloses) {
  fillLibrary();
  open(0);
  ASSERT_TRUE(openAlbum("相机胶卷"));
  // Picking 9, 7, 20 and 12, then dropping 7, leaves 9, 20 and 12 in that order. They are handed
  // over as p09.jpg, v20.mov and p12.jpg.
  for (int i : {9, 7, 20, 12}) ASSERT_TRUE(tapItem(i));
  ASSERT_TRUE(tapItem(7));
  EXPECT_EQ(selectedRows(), (std::vector<int>{9, 20, 12}));
  EXPECT_EQ(finishTitle(), "完成(3)");
  ASSERT_TRUE(h.tap(finishButton()));
  h.advance(1);
  ASSERT_EQ(receiver->calls.size(), 1u);
  EXPECT_EQ(receiver->calls[0], (Names{"p09.jpg", "v20.mov", "p12.jpg"}));
  EXPECT_EQ(receiver->from, picker.get());
  EXPECT_FALSE(isOpen());

  // Nothing picked: an empty list, and the picker closes all the same.
  open(2);
  ASSERT_TRUE(openAlbum("旅行"));
  ASSERT_TRUE(h.tap(finishButton()));
  h.advance(1);
  ASSERT_EQ(receiver->calls.size(), 2u);
  EXPECT_TRUE(receiver->calls[1].empty());
  EXPECT_FALSE(isOpen());
}

TEST_F(SDAssetPickerTest, PreviewShowsThePickedItemsInOrderWithoutDelete) {
  fillLibrary();
  open(0);
  ASSERT_TRUE(openAlbum("相机胶卷"));
  ASSERT_TRUE(h.tap(previewButton()));
  h.advance(1);
  auto empty = std::dynamic_pointer_cast<PreviewViewController>(picker->topViewController());
  ASSERT_TRUE(empty);
  // With nothing picked the preview still opens, with no pages and content 0 wide.
  EXPECT_DOUBLE_EQ(empty->scrollView()->contentSize().width, 0);
  ASSERT_TRUE(tapBack(*empty));
  h.advance(1);

  for (int i : {15, 20, 8}) ASSERT_TRUE(tapItem(i));
  ASSERT_TRUE(h.tap(previewButton()));
  h.advance(1);
  auto preview = std::dynamic_pointer_cast<PreviewViewController>(picker->topViewController());
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->isHiddenDelete());
  Names shown;
  for (const auto& asset : preview->assets()) shown.push_back(fs::path(asset->path()).filename().string());
  EXPECT_EQ(shown, (Names{"p15.jpg", "v20.mov", "p08.jpg"}));
  // One page per picked item, each a screen 375 wide: 3 × 375 = 1125.
  EXPECT_DOUBLE_EQ(preview->scrollView()->contentSize().width, 3 * 375);
  EXPECT_FALSE(h.findText("删除"));

  // Back on the grid, the selection is as it was.
  ASSERT_TRUE(tapBack(*preview));
  h.advance(1);
  // Leaving the preview keeps both the selection and its order.
  EXPECT_EQ(selectedRows(), (std::vector<int>{15, 20, 8}));
  EXPECT_EQ(finishTitle(), "完成(3)");
  EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(SDAssetPickerTest, BackFromTheGridDropsItsSelection) {
  fillLibrary();
  open(1);
  ASSERT_TRUE(openAlbum("相机胶卷"));
  ASSERT_TRUE(tapItem(10));
  ASSERT_TRUE(tapItem(11));
  ASSERT_TRUE(tapBack(*grid()));
  h.advance(1);
  // Back from the grid returns to the album list without closing the picker.
  EXPECT_EQ(picker->topViewController(), albums());

  ASSERT_TRUE(openAlbum("相机胶卷"));
  EXPECT_TRUE(selectedRows().empty());
  EXPECT_EQ(finishTitle(), "完成");
  EXPECT_EQ(item(10)->selectedIconView()->image().name(), "asset_unchecked");
  // Reopening the album builds a fresh grid: nothing is selected, and it is scrolled to its end
  // again at 190.
  EXPECT_DOUBLE_EQ(photos()->contentOffset().y, 190);
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(receiver->calls.empty());
}

}  // namespace

namespace {

// A solid colour of its own for each of up to 48 photos, far enough from
// the next one's for a JPEG's error.
graphics::Color colourOf(int index) {
  // Hue runs 0 to 6 in sixteen steps, and each block of sixteen indexes is 0.3 darker. For index
  // 5: hue 1.875, sector 1, x = 0.125, so the colour is (0.125, 1, 0). Index 20 gives hue 1.5, x =
  // 0.5 and shade 0.7, so (0.35, 0.7, 0).
  const double hue = (index % 16) / 16.0 * 6;
  const double x = 1 - std::abs(std::fmod(hue, 2) - 1);
  const double shade = 1 - (index / 16) * 0.3;
  const int sector = static_cast<int>(hue);
  const double rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  return {rgb[sector][0] * shade, rgb[sector][1] * shade, rgb[sector][2] * shade, 1};
}

bool near(const graphics::Color& a, const graphics::Color& b) {
  // Channels may differ by under 0.08 each. Alpha is ignored.
  return std::abs(a.red - b.red) < 0.08 && std::abs(a.green - b.green) < 0.08 && std::abs(a.blue - b.blue) < 0.08;
}

TEST_F(SDAssetPickerTest, CameraPhotosShowAPlaceholderUntilAWorkerMadeTheirThumbnailAtTheirSize) {
  ASSERT_TRUE(made_);
  // Four camera-size photos in 相机胶卷 and one in 家人, listed with the photos-only filter.
  for (int i = 0; i < 4; ++i) copyInto("相机胶卷", media_ / "camera.jpg", "IMG_" + std::to_string(i) + ".jpg");
  copyInto("家人", media_ / "camera.jpg", "IMG_9.jpg");
  picker = std::make_shared<SDAssetPickerController>(1);
  nav->presentViewController(picker, true);

  // The rows come with the library's answer, each poster a placeholder on
  // that turn: nothing was decoded on the main loop.
  ASSERT_TRUE(h.runUntil([&] {
    ui::Application::shared().layoutIfNeeded();
    return albumRows().size() == 2;
  }));
  for (const auto& row : albumRows()) {
    EXPECT_TRUE(isPlaceholder(*row->imageView()));
    EXPECT_DOUBLE_EQ(row->imageView()->image().size().height, SDAssetGroupViewCell::kPosterHeight);
  }
  ASSERT_TRUE(untilAnswered<ui::TableViewCell>([&] { return albumRows(); }));
  for (const auto& row : albumRows()) {
    const graphics::Image poster = row->imageView()->image();
    EXPECT_EQ(poster.name(), "");
    // 156 pixels is twice the 78-point poster height checked in the listing test.
    EXPECT_EQ(poster.pixelHeight(), 156);
    EXPECT_DOUBLE_EQ(poster.size().height, SDAssetGroupViewCell::kPosterHeight);
  }

  h.advance(1);
  ASSERT_TRUE(h.tapText("相机胶卷"));
  // The grid's tiles as its first turn left them.
  ASSERT_EQ(tiles().size(), 4u);
  for (const auto& tile : tiles()) EXPECT_TRUE(isPlaceholder(*tile->imageView()));
  ASSERT_TRUE(untilAnswered<SDAssetCollectionCell>([&] { return tiles(); }));
  for (const auto& tile : tiles()) {
    const graphics::Image thumbnail = tile->imageView()->image();
    EXPECT_EQ(thumbnail.name(), "");
    // The tile's 102 points at the screen's two pixels a point, not the
    // photo's 3264 × 2448.
    EXPECT_EQ(thumbnail.pixelWidth(), 204);
    EXPECT_EQ(thumbnail.pixelHeight(), 204);
    EXPECT_DOUBLE_EQ(thumbnail.size().width, SDAssetCollectionCell::kSide);
  }
}

TEST_F(SDAssetPickerTest, ACellHandedToAnotherItemNeverShowsTheFirstItemsPicture) {
  constexpr int kItems = 45;
  for (int i = 0; i < kItems; ++i) {
    graphics::Canvas canvas({48, 48});
    canvas.fillRect({0, 0, 48, 48}, colourOf(i));
    // Forty-five solid 48-pixel squares named c00 to c44, each filled with colourOf its own index.
    writeFile("相机胶卷", (i < 10 ? "c0" : "c") + std::to_string(i) + ".jpg", canvas.takeImage().jpegData(0.95));
  }
  const auto indexOf = [](const SDAssetCollectionCell& tile) {
    // The stem's first letter is dropped and the rest parsed, so c07 gives 7.
    return std::stoi(fs::path(tile.asset()->path()).stem().string().substr(1));
  };
  // After every turn: a tile shows its placeholder or its own item's colour.
  int checked = 0;
  // Runs after every turn: each tile showing a picture must show, at its centre, the colour of the
  // item the tile holds at that moment.
  const auto eachShowsItsOwn = [&] {
    for (const auto& tile : tiles()) {
      const graphics::Image shown = tile->imageView()->image();
      if (isPlaceholder(*tile->imageView())) continue;
      ++checked;
      ASSERT_TRUE(near(shown.pixelAt(shown.pixelWidth() / 2, shown.pixelHeight() / 2), colourOf(indexOf(*tile))))
          << "item " << indexOf(*tile);
    }
  };
  open(1);
  // The grid's first cells show the first items until it has scrolled.
  ASSERT_TRUE(h.tapText("相机胶卷"));
  ASSERT_FALSE(tiles().empty());
  for (const auto& tile : tiles()) ASSERT_LT(indexOf(*tile), 24);
  // Scrolled to the end at once: every cell is handed to another item while
  // the thumbnails of the items it showed are under way.
  photos()->setContentOffset({0, photos()->maximumContentOffset().y});
  ui::Application::shared().layoutIfNeeded();
  for (const auto& tile : tiles()) ASSERT_GT(indexOf(*tile), 20);
  ASSERT_TRUE(untilAnswered<SDAssetCollectionCell>([&] { return tiles(); }, eachShowsItsOwn));
  eachShowsItsOwn();

  // And back to the top, whose thumbnails were made, are under way or were
  // given up.
  photos()->setContentOffset({0, 0});
  ASSERT_TRUE(untilAnswered<SDAssetCollectionCell>([&] { return tiles(); }, eachShowsItsOwn));
  eachShowsItsOwn();
  EXPECT_GT(checked, 0);

  // Closed while thumbnails are under way: no work holds the grid.
  photos()->setContentOffset({0, photos()->maximumContentOffset().y / 2});
  ui::Application::shared().layoutIfNeeded();
  std::weak_ptr<SDAssetViewController> shown = grid();
  close();
  picker.reset();
  EXPECT_TRUE(shown.expired());
}

TEST_F(SDAssetPickerTest, AnUnreadableFileShowsAsSuchAndCannotBePicked) {
  // a.jpg and e.mov are good. b.jpg, the empty c.png and d.mov are not. 坏的 holds 4096 bytes of
  // 0xFF.
  copyInto("相机胶卷", media_ / "photo.jpg", "a.jpg");
  writeFile("相机胶卷", "b.jpg", "not a picture");
  writeFile("相机胶卷", "c.png", "");
  writeFile("相机胶卷", "d.mov", "not a movie either");
  copyInto("相机胶卷", media_ / "movie.mov", "e.mov");
  writeFile("坏的", "x.jpg", std::string(4096, '\xFF'));
  open(0);
  ASSERT_TRUE(untilAnswered<ui::TableViewCell>([&] { return albumRows(); }));
  // Unreadable files still count toward the albums' totals: 5 and 1.
  ASSERT_EQ(rows(), (Rows{{"相机胶卷", "5"}, {"坏的", "1"}}));
  // An album whose poster item gives no picture says so too.
  EXPECT_EQ(albumRows().size(), 2u);
  for (const auto& row : albumRows()) {
    const bool broken = row->textLabel()->text() == "坏的";
    EXPECT_EQ(row->imageView()->image().name(), broken ? SDAssetThumbnail::kUnreadable : "");
    EXPECT_DOUBLE_EQ(row->imageView()->image().size().height, SDAssetGroupViewCell::kPosterHeight);
  }

  ASSERT_TRUE(openAlbum("相机胶卷"));
  ASSERT_TRUE(untilAnswered<SDAssetCollectionCell>([&] { return tiles(); }));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // In file order the broken items are 1 to 3 (b, c and d).
    const bool broken = i >= 1 && i <= 3;
    EXPECT_EQ(item(i)->imageView()->image().name(), broken ? SDAssetThumbnail::kUnreadable : "");
    EXPECT_EQ(item(i)->isUnreadable(), broken);
    // No empty check mark nor video badge on a broken picture.
    EXPECT_EQ(item(i)->selectedIconView()->isHidden(), broken);
    // Only e.mov at index 4 shows the badge; d.mov, being unreadable, does not.
    EXPECT_EQ(item(i)->videoImageView()->isHidden(), i != 4);
  }

  // Each unreadable tap raises its own alert and leaves the selection empty.
  ASSERT_TRUE(tapItem(1));
  const auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->message(), "该文件无法读取，不能选择");
  ASSERT_TRUE(h.tapText("知道了"));
  ASSERT_TRUE(tapItem(3));
  ASSERT_TRUE(h.tapText("知道了"));
  EXPECT_TRUE(selectedRows().empty());
  EXPECT_EQ(finishTitle(), "完成");
  ASSERT_TRUE(tapItem(0));
  ASSERT_TRUE(tapItem(4));
  EXPECT_EQ(selectedRows(), (std::vector<int>{0, 4}));
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

}  // namespace

namespace {

// The preview's pages over the picker, each made with its own picture.
class SDAssetPickerPreviewTest : public SDAssetPickerTest {
 protected:
  // Opens 相机胶卷 and picks the items in the order given.
  void pick(const std::vector<int>& items) {
    // Photos only, so the movie is not in this grid.
    open(1);
    ASSERT_TRUE(openAlbum("相机胶卷"));
    for (int i : items) ASSERT_TRUE(tapItem(i));
  }
  // Taps "预览"; the pages as the tap's own turn left them.
  void tapPreview() {
    ASSERT_TRUE(h.tap(previewButton()));
    preview = std::dynamic_pointer_cast<PreviewViewController>(picker->topViewController());
    ASSERT_TRUE(preview);
  }
  std::vector<std::shared_ptr<SDZoomScrollView>> pages() const {
    std::vector<std::shared_ptr<SDZoomScrollView>> found;
    for (const auto& sub : preview->scrollView()->subviews())
      if (auto page = std::dynamic_pointer_cast<SDZoomScrollView>(sub)) found.push_back(page);
    return found;
  }
  static const graphics::Image& pictureOf(const SDZoomScrollView& page) { return page.imageView()->image(); }
  static bool waits(const SDZoomScrollView& page) { return pictureOf(page).name() == SDAssetThumbnail::kPlaceholder; }
  // Until the page's picture has come from the workers.
  bool untilShown(std::size_t page) {
    // The page index is checked against the count first, so a page not yet added keeps the wait
    // going.
    return h.runUntilDoneOrIdle([&] { return page < pages().size() && !waits(*pages()[page]); });
  }
  bool untilEveryPageShown() {
    return h.runUntilDoneOrIdle([&] {
      const auto shown = pages();
      return std::none_of(shown.begin(), shown.end(), [](const auto& page) { return waits(*page); });
    });
  }
  // The next page comes in from the right.
  void swipeLeft() {
    // A 280-point drag leftward across the middle of the screen.
    h.pan({320, 300}, {40, 300});
    h.advance(1);
  }

  std::shared_ptr<PreviewViewController> preview;
};

TEST_F(SDAssetPickerPreviewTest, CameraPhotosWaitForWorkersAndShowAtTheSizeTheyMayBeZoomedTo) {
  ASSERT_TRUE(made_);
  const auto camera = foundation::readWholeFile((media_ / "camera.jpg").string());
  ASSERT_TRUE(camera);
  copyInto("相机胶卷", media_ / "camera.jpg", "IMG_0.jpg");
  // Held sideways: stored 3264 × 2448, shown upright 2448 × 3264.
  writeFile("相机胶卷", "IMG_1.jpg", testmedia::withExifOrientation(*camera, 6));
  copyInto("相机胶卷", media_ / "camera.jpg", "IMG_2.jpg");
  copyInto("相机胶卷", media_ / "movie.mov", "IMG_3.mov");
  open(0);
  ASSERT_TRUE(openAlbum("相机胶卷"));
  // Picked as 1, 0, 3, 2, so the pages show IMG_1, IMG_0, IMG_3 and then IMG_2.
  for (int i : {1, 0, 3, 2}) ASSERT_TRUE(tapItem(i));
  // Picked while it read, the file is gone bad since.
  writeFile("相机胶卷", "IMG_2.jpg", "not a picture any more");

  // Nothing was decoded in the tap's turn: every page waits.
  tapPreview();
  ASSERT_EQ(pages().size(), 4u);
  for (const auto& page : pages()) EXPECT_TRUE(waits(*page));

  ASSERT_TRUE(untilEveryPageShown());
  const auto shown = pages();
  // A page is 375 × 603 points at two pixels a point, zoomed up to 2.5
  // times: 1875 × 3015 pixels, not the photo's own 3264 × 2448.
  struct Case {
    int across;
    int down;
  };
  // The limit is 375 × 2 × 2.5 = 1875 by 603 × 2 × 2.5 = 3015 pixels. Upright 2448 × 3264 scales
  // by 1875 / 2448 to about 2500 high. Landscape 3264 × 2448 scales by 1875 / 3264 to about 1406
  // high.
  const Case sizes[] = {{1875, 2500}, {1875, 1406}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const graphics::Image& picture = pictureOf(*shown[i]);
    EXPECT_EQ(picture.name(), "");
    EXPECT_NEAR(picture.pixelWidth(), sizes[i].across, 1);
    EXPECT_NEAR(picture.pixelHeight(), sizes[i].down, 1);
    const graphics::Rect frame = shown[i]->imageView()->frame();
    // The image view keeps the picture's proportions.
    EXPECT_NEAR(frame.width() / frame.height(), double(sizes[i].across) / sizes[i].down, 1e-3);
  }
  // The movie by its first frame, never enlarged.
  EXPECT_EQ(pictureOf(*shown[2]).name(), "");
  // 160 is the test movie's own width.
  EXPECT_EQ(pictureOf(*shown[2]).pixelWidth(), 160);
  // The file that went bad says so, in the middle of its page.
  EXPECT_EQ(pictureOf(*shown[3]).name(), SDAssetThumbnail::kUnreadable);
  // The unreadable picture's view fills the page's bounds.
  EXPECT_EQ(shown[3]->imageView()->frame(), shown[3]->bounds());
}

TEST_F(SDAssetPickerPreviewTest, EachPageShowsItsOwnItemAsTheReaderSwipes) {
  constexpr int kItems = 6;
  for (int i = 0; i < kItems; ++i) {
    graphics::Canvas canvas({320, 240});
    canvas.fillRect({0, 0, 320, 240}, colourOf(i));
    writeFile("相机胶卷", "c" + std::to_string(i) + ".jpg", canvas.takeImage().jpegData(0.95));
  }
  // Page k should show item picked[k] in its own colour, whichever order it was reached in.
  const std::vector<int> picked{4, 1, 5, 0, 2};
  pick(picked);
  tapPreview();
  h.advance(1);
  for (std::size_t shown = 0; shown < picked.size(); ++shown) {
    SCOPED_TRACE(shown);
    // The first page is already showing, so only later pages need a swipe.
    if (shown > 0) swipeLeft();
    EXPECT_EQ(preview->currentImageIndex(), static_cast<int>(shown));
    ASSERT_TRUE(untilShown(shown));
    const graphics::Image picture = pictureOf(*pages()[shown]);
    EXPECT_TRUE(near(picture.pixelAt(picture.pixelWidth() / 2, picture.pixelHeight() / 2), colourOf(picked[shown])));
  }
  // After swiping, every page is checked again, including those that went out of view.
  ASSERT_TRUE(untilEveryPageShown());
  for (std::size_t i = 0; i < picked.size(); ++i) {
    const graphics::Image picture = pictureOf(*pages()[i]);
    EXPECT_TRUE(near(picture.pixelAt(picture.pixelWidth() / 2, picture.pixelHeight() / 2), colourOf(picked[i]))) << i;
  }
}

TEST_F(SDAssetPickerPreviewTest, APreviewLeftWhilePicturesAreMadeIsFreed) {
  ASSERT_TRUE(made_);
  // Eight full-size camera photos keep the workers busy when back is tapped.
  for (int i = 0; i < 8; ++i) copyInto("相机胶卷", media_ / "camera.jpg", "IMG_" + std::to_string(i) + ".jpg");
  pick({0, 1, 2, 3, 4, 5, 6, 7});
  tapPreview();
  std::weak_ptr<PreviewViewController> left = preview;
  std::weak_ptr<SDZoomScrollView> page = pages().back();
  // The fixture drops its own reference, so only the weak pointers remain to observe the preview
  // and its last page.
  preview.reset();
  ASSERT_TRUE(tapBack(*left.lock()));
  h.advance(1);
  EXPECT_EQ(picker->topViewController(), grid());
  // No worker, nor an answer on its way, holds the preview or its pages.
  EXPECT_TRUE(left.expired());
  EXPECT_TRUE(page.expired());
  // Leaving the preview keeps all eight picks on the grid.
  EXPECT_EQ(selectedRows().size(), 8u);
}

}  // namespace
