/*
 * Tests the settings screen as it is reached from a screen whose navigation bar is hidden. The
 * fixture pushes a SettingViewController onto a fresh stack and reads its table cells through the
 * SettingView inside it. Each open() rebuilds the screen, so the cache size shown in row (0,1) is
 * recomputed from whatever writeFile has put in the image loader's disk folder and the media cache
 * folders. Tapping the clear-cache row is expected to delete unused entries and report the result
 * in an alert. The font-size row pushes a chooser, and its choice is expected in UserDefaults and
 * in later tip pages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mine/FontSizeSelectViewController.h"
#include "mine/MineTableViewCell.h"
#include "mine/SettingView.h"
#include "mine/SettingViewController.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ResponseCache.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewFinder.h"
#include "publish/MediaCache.h"
#include "publish/MediaFile.h"
#include "shell/BaseViewController.h"
#include "store/UserDataCache.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"

namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders, then replaces the file with the given count of 'x' bytes;
// these counts are what the cache-size checks add up.
void writeFile(const std::string& path, std::size_t bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// The settings pushed from a screen with the bar hidden, as the me tab
// opens them.
class Settings : public harness::ReaderFixture {
 protected:
  // Starts a new stack on every call, so a second open() drops the previous screens and the
  // settings read the disk again; the zero advance lets the push and first layout run.
  void open() {
    stack = h.start(std::make_shared<BaseViewController>());
    stack->setNavigationBarHidden(true, false);
    settings = std::make_shared<SettingViewController>();
    stack->pushViewController(settings, false);
    h.advance(0);
  }
  std::shared_ptr<MineTableViewCell> row(int section, int index) {
    // Cells are built during layout, so layout is forced before asking for a row; the cast yields
    // null if the table hands back another cell type.
    auto& table = *harness::firstOf<SettingView>(*settings)->tableView();
    table.layoutIfNeeded();
    return std::dynamic_pointer_cast<MineTableViewCell>(table.cellForRowAtIndexPath({section, index}));
  }
  // Row (0,1) is the clear-cache row, and its right label holds the size in megabytes with two
  // decimals.
  std::string cacheSizeShown() { return row(0, 1)->rightLabel()->text(); }
  // Each alert becomes "message|first button title", so one comparison checks both the text and
  // the button.
  std::vector<std::string> alertMessages() const {
    std::vector<std::string> messages;
    for (const auto& alert : ui::AlertView::visibleAlerts()) {
      messages.push_back(alert->message() + "|" + alert->buttonTitleAtIndex(0));
    }
    return messages;
  }
  // Advances by one navigation transition so that pushed or popped screens finish animating before
  // the next check.
  void settle() { h.advance(ui::NavigationController::kTransitionDuration); }

  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<SettingViewController> settings;
};

TEST_F(Settings, FiveRowsThatDoNotScrollAndTheImageCachesSize) {
  open();
  // The settings screen shows the bar even though the screen below it hid the bar.
  EXPECT_FALSE(stack->isNavigationBarHidden());
  EXPECT_EQ(settings->title(), "应用设置");
  EXPECT_FALSE(harness::firstOf<SettingView>(*settings)->tableView()->isScrollEnabled());
  struct Expected {
    int section, row;
    std::string title, right;
  };
  const std::vector<Expected> rows = {{0, 0, "字体大小", ""},
                                      {0, 1, "清除缓存", "0.00M"},
                                      {1, 0, "评分", ""},
                                      {1, 1, "反馈", ""},
                                      {1, 2, "关于我们", ""}};
  for (const auto& r : rows) {
    auto cell = row(r.section, r.row);
    ASSERT_NE(cell, nullptr) << r.title;
    EXPECT_EQ(cell->titleLabel()->text(), r.title);
    EXPECT_EQ(cell->rightLabel()->text(), r.right) << r.title;
    // Icon names are "setting" followed by the section and row digits; for example, row (1,2)
    // expects setting12.
    EXPECT_EQ(cell->iconImgView()->image().name(), "setting" + std::to_string(r.section) + std::to_string(r.row));
    EXPECT_TRUE(cell->valueTextFiled()->isHidden());
  }

  // 1,048,576 + 524,288 bytes is 1.5 MiB, so the reopened screen should show 1.50M.
  writeFile(ui::ImageLoader::shared().diskFolder() + "/a", 1'048'576);
  writeFile(ui::ImageLoader::shared().diskFolder() + "/b", 524'288);
  open();
  EXPECT_EQ(cacheSizeShown(), "1.50M");
  // The media folders count too: a tip's movie is the largest file the
  // app writes.
  writeFile(mediaCacheFolder("video_cache") + "/20261216120000.mp4", 2 * 1'048'576);
  writeFile(mediaCacheFolder("audio_cache") + "/20261216120000.mp3", 524'288);
  // 1.5 MiB of images plus 2 MiB of video and 0.5 MiB of audio totals 4 MiB, shown as 4.00M.
  open();
  EXPECT_EQ(cacheSizeShown(), "4.00M");
}

TEST_F(Settings, ClearingReportsWhatReallyHappened) {
  auto& images = ui::ImageLoader::shared();
  auto& responses = net::ResponseCache::shared();
  writeFile(images.diskFolder() + "/a", 2048);
  // Seeds the response cache so the test can later confirm the clearing emptied it.
  ASSERT_TRUE(responses.store("http://portal.example/a", "text/plain", "answer"));
  // A tip's media that a screen still uses stay; what nothing uses goes.
  const auto used = MediaFile::create("video_cache", ".mp4");
  writeFile(used->path(), 4096);
  // The name is given only after the bytes are written; this owned file must survive the clearing,
  // while the two loose files written next are expected to go.
  used->giveOwnName();
  writeFile(mediaCacheFolder("video_cache") + "/20261216110000.mov", 4096);
  writeFile(mediaCacheFolder("audio_cache") + "/20261216110000.mp3", 4096);
  open();
  ASSERT_TRUE(h.tapText("清除缓存"));
  // Clearing finishes asynchronously, so the test waits for its alert before inspecting the disk.
  ASSERT_TRUE(h.runUntil([&] { return !alertMessages().empty(); }));
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"清理完成!|OK"});
  // Of the 12,288 bytes written to the media folders, only the 4,096-byte owned video should
  // remain.
  EXPECT_EQ(mediaCacheSize(), 4096u);
  EXPECT_TRUE(fs::exists(used->path()));
  EXPECT_EQ(images.diskSize(), 0u);
  EXPECT_FALSE(responses.lookup("http://portal.example/a"));
  EXPECT_EQ(cacheSizeShown(), "0.00M");
  // The progress overlay shown during clearing must be removed once its fade has run.
  h.advance(ui::ProgressOverlay::kFadeDuration);
  EXPECT_EQ(ui::ProgressOverlay::overlayOf(*settings->view()), nullptr);
  // Drops the first alert so that the second run's check sees only its own alert.
  ui::AlertView::reset();

  // Something the clearing cannot take away stands where the response
  // cache's folder should be.
  writeFile(images.diskFolder() + "/a", 2048);
  fs::remove_all(responses.folder());
  // A 10-byte file now sits at the response cache's folder path, which the clearing is expected to
  // fail on, giving the failure alert.
  writeFile(responses.folder(), 10);
  ASSERT_TRUE(h.tapText("清除缓存"));
  ASSERT_TRUE(h.runUntil([&] { return !alertMessages().empty(); }));
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"清理失败，请稍后再试|OK"});
  EXPECT_EQ(cacheSizeShown(), "0.00M");  // what is left of the image cache
}

TEST_F(Settings, RatingOpensTheStorePageFromItsSetting) {
  open();
  ASSERT_TRUE(h.tapText("评分"));
  ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
  // Tapping the row opens the store URL through the application, and the test checks only the last
  // URL opened.
  EXPECT_EQ(ui::Application::shared().openedURLs().back(), "itms-apps://store.lanxi.example/app/id1052836491");
}

// This computer has no store: the stand-in takes the link as the stand-in
// phone takes a number, and names it.
TEST_F(Settings, RatingOnTheDesktopShowsTheStandInStoreNamingTheLink) {
  // With the apps installed, opening the store link is expected to raise an alert titled for the
  // app store whose message contains the link.
  reader.installApps();
  open();
  ASSERT_TRUE(h.tapText("评分"));
  ASSERT_TRUE(h.runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
  const auto alert = ui::AlertView::visibleAlerts().front();
  EXPECT_EQ(alert->title(), "应用商店");
  EXPECT_NE(alert->message().find("itms-apps://store.lanxi.example/app/id1052836491"), std::string::npos);
}

TEST_F(Settings, TheChosenFontSizeIsStoredAndMarkedNextTime) {
  open();
  auto chooser = [&] {
    ASSERT_TRUE(h.tapText("字体大小"));
    settle();
  };
  // Collects the texts of checkmarked rows on the chooser, or returns an empty list when the top
  // screen is not the chooser.
  auto marked = [&] {
    auto screen = std::dynamic_pointer_cast<FontSizeSelectViewController>(stack->topViewController());
    std::vector<std::string> texts;
    if (!screen) return texts;
    auto& table = *screen->tableView();
    table.layoutIfNeeded();
    for (int i = 0; i < table.numberOfRowsInSection(0); ++i) {
      auto cell = table.cellForRowAtIndexPath({0, i});
      if (cell && cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark) {
        texts.push_back(cell->textLabel()->text());
      }
    }
    return texts;
  };
  chooser();
  auto screen = std::dynamic_pointer_cast<FontSizeSelectViewController>(stack->topViewController());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->title(), "请选择字号");
  EXPECT_EQ(screen->data(), (std::vector<std::string>{"小号字体", "中号字体", "大号字体", "特大号字体"}));
  EXPECT_EQ(marked(), std::vector<std::string>{"小号字体"});  // nothing stored

  // Picking the third size is expected to store "24" under FontSizeSetting and pop back to the
  // settings screen.
  ASSERT_TRUE(h.tapText("大号字体"));
  settle();
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("FontSizeSetting"), "24");
  EXPECT_EQ(stack->topViewController(), settings);
  chooser();
  EXPECT_EQ(marked(), std::vector<std::string>{"大号字体"});

  // The next tip page lays its paragraphs in the chosen size.
  stack->popViewControllerAnimated(false);
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->m_id = "91001";
  // A tip opened after the choice should lay out every paragraph label at 24 points.
  auto detail = openTip(tip, TipSource::TipsList);
  auto paragraphs = [&] {
    std::vector<std::shared_ptr<ui::Label>> labels;
    const auto tagged = [](const ui::View& v) { return v.tag() == DisCloseDetailViewController::kParagraphTag; };
    // Searches under the detail view for views carrying the paragraph tag and keeps only the
    // labels among them.
    for (const auto& view : ui::ViewFinder(false).all(tagged, detail->view().get()))
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) labels.push_back(label);
    return labels;
  };
  stack->pushViewController(detail, false);
  // The tip's text arrives asynchronously, so each poll advances time by zero until paragraph
  // labels exist.
  ASSERT_TRUE(h.runUntil([&] {
    h.advance(0);
    return !paragraphs().empty();
  }));
  for (const auto& label : paragraphs()) EXPECT_EQ(label->attributedText()->font.pointSize(), 24);

  // A size none of the rows offers marks none.
  stack->popViewControllerAnimated(false);
  // A stored size of 21 matches none of the offered rows, so the chooser should mark nothing.
  UserDataCache::sharedInstance().setDiscloseFontSizeStr("21");
  chooser();
  EXPECT_TRUE(marked().empty());
}

}  // namespace
