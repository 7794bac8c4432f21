/*
 * Tests the share panel that a detail screen opens from its comment bar. SharingScreen builds one
 * ShareSheetView on the first share tap, shows it again on later taps, hides it from the overlay
 * and collects every tag the panel reports. The fixture's open() writes the two install settings,
 * installs the apps, starts the screen, taps share and waits out the show animation. The tests
 * then check which buttons appear for each pair of installed apps, where they sit, how cancel and
 * a share button close the panel, and that reopening it during its slide away keeps it up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "shell/BaseViewController.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareSheetView.h"
#include "support/ReaderFixture.h"
#include "widgets/ImgButton.h"

namespace {

// Turns a rect into text so a failed EXPECT_EQ prints readable coordinates; %g drops trailing
// zeros, so a 320-wide panel at y 274 prints as "(0, 274, 320, 230)".
std::string show(const graphics::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.x(), r.y(), r.width(), r.height());
  return text;
}

// A detail screen as the tip, article and gallery screens use the panel:
// the comment bar's share button opens it over the dim overlay, and the
// overlay closes it.
class SharingScreen : public BaseViewController {
 public:
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    createCommentViewWithCommentCount(3);
  }
  // The panel is made only while shareBg is null, so later taps show the same object and keep the
  // buttons it was built with.
  void shareBtnclick(ui::Button*) override {
    if (!shareBg) {
      // The callback holds a weak pointer, so the panel it belongs to does not keep the screen
      // alive; once the screen is gone, reported tags are dropped.
      std::weak_ptr<SharingScreen> weak = std::static_pointer_cast<SharingScreen>(shared_from_this());
      shareBg = ShareSheetView::create(bigBtn(), [weak](int tag) {
        if (auto self = weak.lock()) self->shared.push_back(tag);
      });
    }
    shareBg->showInView(*view());
  }
  // The overlay's tap only hides the panel and keeps it in shareBg for the next share tap.
  void HiddenCommentOrShare(ui::Button*) override {
    if (shareBg) shareBg->hide();
  }

  std::shared_ptr<ShareSheetView> shareBg;
  // Each tag the panel reports, in order; cancel adds nothing here.
  std::vector<int> shared;
};

class ShareSheetViewTest : public harness::ReaderFixture {
 protected:
  // The apps on the device, then the screen with its panel open and still.
  void open(bool vexo, bool murmel) {
    // Both settings are written before installApps and before the screen starts, so the panel
    // built on the first tap sees this pair of apps.
    foundation::changeSetting("LANXI_VEXO_INSTALLED", vexo ? "1" : "0");
    foundation::changeSetting("LANXI_MURMEL_INSTALLED", murmel ? "1" : "0");
    reader.installApps();
    harness.start(screen);
    // ASSERT_TRUE in a helper returns only from open(), so the calling test goes on after a failed
    // tap.
    ASSERT_TRUE(harness.tap(screen->shareBtn()));
    // Waiting the full show duration leaves the panel at rest, so frames are read at their final
    // values.
    harness.advance(ShareSheetView::kShowDuration);
  }
  // Width comes from the application frame but height from the screen bounds, and the expected
  // frames mix the two the same way.
  double W() const { return ui::Screen::main().applicationFrame().width(); }
  double H() const { return ui::Screen::main().bounds().height(); }
  // Tags are collected in subview order, so the expected lists also check the order of the
  // buttons.
  std::vector<int> tagsShown() const {
    std::vector<int> tags;
    for (const auto& view : screen->shareBg->subviews()) tags.push_back(view->tag());
    return tags;
  }

  harness::AppHarness& harness = reader.harness();
  std::shared_ptr<SharingScreen> screen = std::make_shared<SharingScreen>();
};

TEST_F(ShareSheetViewTest, TheButtonsFollowTheAppsOnTheDevice) {
  struct Row {
    bool vexo, murmel;
    std::vector<int> tags;
  };
  // Without vexo, 1008 and 1012 drop out; without murmel, 1011 and 1010 drop out; 1007 and cancel
  // 1013 are there in every row.
  const std::vector<Row> rows = {{true, true, {1011, 1010, 1008, 1012, 1007, 1013}},
                                 {false, true, {1011, 1010, 1007, 1013}},
                                 {true, false, {1008, 1012, 1007, 1013}},
                                 {false, false, {1007, 1013}}};
  for (const Row& row : rows) {
    // Labels each row by its two flags, so vexo only reads "10".
    SCOPED_TRACE(std::to_string(row.vexo) + std::to_string(row.murmel));
    // A fresh screen per row is needed, because a screen keeps the panel and buttons from its
    // first tap.
    screen = std::make_shared<SharingScreen>();
    open(row.vexo, row.murmel);
    EXPECT_EQ(tagsShown(), row.tags);
  }
}

TEST_F(ShareSheetViewTest, ThePanelAndItsButtonsSitWhereTheyShould) {
  open(true, true);
  const auto& panel = screen->shareBg;
  EXPECT_EQ(panel->superview(), screen->view().get());
  // The panel is 230 high with its top 294 above the bottom, so 64 points stay below it; with H
  // 568 its frame is (0, 274, W, 230).
  EXPECT_EQ(show(panel->frame()), show({0, H() - 294, W(), 230}));
  EXPECT_DOUBLE_EQ(panel->alpha(), 0.98);
  EXPECT_FALSE(screen->bigBtn()->isHidden());

  // Four 74-wide buttons take 296 points, so x0 centres the row; with W 320, x0 is 12 and the
  // columns start at 12, 86, 160 and 234.
  const double x0 = (W() - 296) / 2;
  struct Row {
    int tag;
    double x, y;
    const char* image;
    const char* title;
  };
  // The first four buttons fill the row at y 25; the fifth wraps to x0 in the second row at y 95,
  // which is 25 + 60 + 10.
  for (const Row& row : {Row{1011, x0, 25, "share_murmel", "絮音好友"},
                         Row{1010, x0 + 74, 25, "share_murmelarea", "絮音朋友圈"},
                         Row{1008, x0 + 148, 25, "share_vexo", "Vexo空间"},
                         Row{1012, x0 + 222, 25, "share_saveImg", "Vexo好友"},
                         Row{1007, x0, 95, "share_sina", "新浪微博"}}) {
    // The cast gives null both for a missing tag and for a view that is no ImgButton, so the
    // ASSERT catches either.
    auto button = std::dynamic_pointer_cast<ImgButton>(panel->viewWithTag(row.tag));
    ASSERT_TRUE(button) << row.tag;
    EXPECT_EQ(show(button->frame()), show({row.x, row.y, 74, 60})) << row.tag;
    EXPECT_EQ(button->currentImage().name(), row.image);
    EXPECT_EQ(button->currentTitle(), row.title);
    EXPECT_EQ(button->currentTitleColor(), graphics::Color::black());
    EXPECT_DOUBLE_EQ(button->titleLabel()->font().pointSize(), 14);
  }
  auto cancel = std::dynamic_pointer_cast<ui::Button>(panel->viewWithTag(1013));
  ASSERT_TRUE(cancel);
  // Cancel spans the width less 20 on each side and sits at y 180, below the second row, which
  // ends at 155.
  EXPECT_EQ(show(cancel->frame()), show({20, 180, W() - 40, 40}));
  // The key "Cancle" reads as the app's shipped translation.
  EXPECT_EQ(cancel->currentTitle(), "取消");
}

TEST_F(ShareSheetViewTest, CancelClosesThePanelAndSharesNothing) {
  open(true, true);
  ASSERT_TRUE(harness.tapTag(ShareButtonTag::kCancel));
  // The overlay goes at once, while the panel only starts its slide.
  EXPECT_TRUE(screen->bigBtn()->isHidden());
  const auto slide = screen->shareBg->layer().animationForKey("position");
  ASSERT_TRUE(slide);
  EXPECT_DOUBLE_EQ(slide->duration, 0.25);
  // The frame already holds the end position, with the top at H - 64, while the "position"
  // animation plays; the panel is hidden only when the 0.25 s run ends.
  EXPECT_EQ(show(screen->shareBg->frame()), show({0, H() - 64, W(), 224}));
  EXPECT_FALSE(screen->shareBg->isHidden());
  harness.advance(0.25);
  EXPECT_TRUE(screen->shareBg->isHidden());
  EXPECT_TRUE(screen->shared.empty());
  // Cancel opens no URL and reports no tag.
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(ShareSheetViewTest, AShareButtonClosesThePanelAndReportsItsTag) {
  // With neither app installed only weibo and cancel are built, so kWeibo must be one of them.
  open(false, false);
  ASSERT_TRUE(harness.tapTag(ShareButtonTag::kWeibo));
  EXPECT_EQ(screen->shared, std::vector<int>{ShareButtonTag::kWeibo});
  EXPECT_TRUE(screen->bigBtn()->isHidden());
  harness.advance(0.25);
  EXPECT_TRUE(screen->shareBg->isHidden());

  // Opened again it is the same panel, and it stays up.
  const auto panel = screen->shareBg;
  ASSERT_TRUE(harness.tap(screen->shareBtn()));
  harness.advance(ShareSheetView::kShowDuration);
  // Equal pointers show the second tap reused the panel instead of creating one.
  EXPECT_EQ(screen->shareBg, panel);
  EXPECT_FALSE(panel->isHidden());
  EXPECT_EQ(show(panel->frame()), show({0, H() - 294, W(), 230}));
}

TEST_F(ShareSheetViewTest, ReopenedWhileItSlidesAwayItStaysUp) {
  open(true, false);
  ASSERT_TRUE(harness.tapTag(ShareButtonTag::kCancel));
  // 0.1 s into the 0.25 s slide, the panel is shown again before the hide has finished.
  harness.advance(0.1);
  screen->shareBg->showInView(*screen->view());
  // Advancing 0.3 s runs past the point where the first hide would end; the panel and overlay must
  // still be visible after it.
  harness.advance(0.3);
  EXPECT_FALSE(screen->shareBg->isHidden());
  EXPECT_FALSE(screen->bigBtn()->isHidden());
}

}  // namespace
