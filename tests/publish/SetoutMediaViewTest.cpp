/*
 * Checks the compose screen's media toolbar: how count notifications set its badges and selection,
 * and what its photo, video, voice and place taps report. It also checks its layout against the
 * bundled pictures at two bar heights, and its send button block. Each test builds the bar at y
 * 185 across a 375-point screen in the harness window, with a delegate that records every report
 * as a (type, count) pair.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "publish/SetoutMediaView.h"
#include "publish/SetoutUploadNotifications.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"

namespace {

class RecordingToolbarDelegate : public SetoutMediaViewDelegate {
 public:
  void didSelectedSetoutMediaWithType(SetoutMediaType type, int count) override {
    // The type is stored as an int so expectations can be plain pairs: photo reports 0, video 1,
    // voice 2 and the place row 3, as the steps below use.
    reports.emplace_back(static_cast<int>(type), count);
  }
  std::vector<std::pair<int, int>> reports;
};

class SetoutMediaViewTest : public ::testing::Test {
 protected:
  harness::AppHarness h;
  std::shared_ptr<RecordingToolbarDelegate> delegate = std::make_shared<RecordingToolbarDelegate>();

  // As the compose screen places it, on a 375-point screen.
  std::shared_ptr<SetoutMediaView> makeBar(double height = 70) {
    auto bar = SetoutMediaView::initWithFrame({0, 185, 375, height});
    bar->setDelegate(delegate);
    h.window()->addSubview(bar);
    return bar;
  }
};

// Sizes come from the named pictures, so the layout checks follow the bundled artwork rather than
// fixed numbers.
graphics::Size pictureSize(const char* name) { return graphics::Image::named(name).size(); }

TEST_F(SetoutMediaViewTest, AnnouncedCountsDecideBadgesSelectionAndWhatTapsReport) {
  auto bar = makeBar();
  enum Tap { none, photo, video, voice, place };
  struct Step {
    const char* what;
    const char* posted;  // a count notification first, or none
    std::optional<int> count;  // its object; none posts it without one
    Tap tap;
    std::optional<std::pair<int, int>> report;
    int selectedTag;  // -1: no button selected
    std::array<const char*, 3> badges;  // photo, video, voice; null while hidden
  };
  // A tap always reports its kind with the last announced count, but moves the selection only when
  // that count is above zero. A count falling to zero hides the badge yet leaves the selection
  // where it was, and the place row reports 3 with count 0 without touching the selection.
  const Step steps[] = {
      {"nothing announced yet", nullptr, {}, photo, std::pair{0, 0}, -1, {nullptr, nullptr, nullptr}},
      {"3 photos", kSetoutUploadImageCountChange, 3, photo, std::pair{0, 3}, 0, {"3", nullptr, nullptr}},
      {"no video keeps the photo selected", nullptr, {}, video, std::pair{1, 0}, 0, {"3", nullptr, nullptr}},
      {"2 videos", kSetoutUploadVideoCountChange, 2, video, std::pair{1, 2}, 1, {"3", "2", nullptr}},
      {"videos fall to 0", kSetoutUploadVideoCountChange, 0, none, {}, 1, {"3", nullptr, nullptr}},
      {"the place row", nullptr, {}, place, std::pair{3, 0}, 1, {"3", nullptr, nullptr}},
      {"10 shows in full", kSetoutUploadAudioCountChange, 10, voice, std::pair{2, 10}, 2, {"3", nullptr, "10"}},
      {"no object counts 0", kSetoutUploadImageCountChange, {}, photo, std::pair{0, 0}, 2, {nullptr, nullptr, "10"}},
  };
  bar->addressLbl()->setText("岚汐路1号");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // A step with a name but no count posts the notification without an object, which the bar
    // takes as 0, as the last step shows.
    if (step.posted && step.count) postSetoutUploadCount(step.posted, *step.count);
    else if (step.posted) foundation::NotificationCenter::defaultCenter().post(step.posted);
    // Reports are cleared after the post, so they hold only what the tap itself caused.
    delegate->reports.clear();
    switch (step.tap) {
      case photo: ASSERT_TRUE(h.tap(bar->imageBtn())); break;
      case video: ASSERT_TRUE(h.tap(bar->videoBtn())); break;
      case voice: ASSERT_TRUE(h.tap(bar->audioBtn())); break;
      // The place row has no accessor of its own; it is reached as the address label's parent
      // view.
      case place: ASSERT_TRUE(h.tap(bar->addressLbl()->superview()->shared_from_this())); break;
      case none: break;
    }
    if (step.report) EXPECT_EQ(delegate->reports, (std::vector{*step.report}));
    else EXPECT_TRUE(delegate->reports.empty());

    // Tag -1 stands for no selected button; the buttons carry tags 0, 1 and 2, and only the one
    // matching selectedBtn may show as selected.
    EXPECT_EQ(bar->selectedBtn() ? bar->selectedBtn()->tag() : -1, step.selectedTag);
    for (const auto& button : {bar->imageBtn(), bar->videoBtn(), bar->audioBtn()})
      EXPECT_EQ(button->isSelected(), button->tag() == step.selectedTag) << button->tag();
    const std::array<std::shared_ptr<ui::Label>, 3> badges{bar->imageCountLabel(), bar->videoCountLabel(),
                                                           bar->audioCountLabel()};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(badges[i]->isHidden(), step.badges[i] == nullptr) << i;
      if (step.badges[i]) EXPECT_EQ(badges[i]->text(), step.badges[i]) << i;
    }
  }
  // The counts keep the last announced numbers, and after the final tap on an empty kind the
  // current media type reads -1 although the voice button stays selected.
  EXPECT_EQ(bar->imageCount(), 0);
  EXPECT_EQ(bar->videoCount(), 0);
  EXPECT_EQ(bar->audioCount(), 10);
  EXPECT_EQ(bar->currentMediaType(), -1);
}

TEST_F(SetoutMediaViewTest, ButtonsAndBadgesFollowThePicturesAndTheBarsHeight) {
  const graphics::Size pin = pictureSize("address_icon_blue");
  for (double height : {70.0, 100.0}) {
    SCOPED_TRACE(height);
    auto bar = makeBar(height);
    auto* row = bar->addressLbl()->superview();
    EXPECT_EQ(row->frame(), (graphics::Rect{20, 10, 335, 15}));
    // The pin picture is centred in the 15-point row, and the label starts 12 points after the
    // pin.
    EXPECT_EQ(row->subviews()[0]->frame(), (graphics::Rect{0, (15 - pin.height) / 2, pin.width, pin.height}));
    EXPECT_EQ(bar->addressLbl()->frame(),
              (graphics::Rect{pin.width + 12, (15 - pin.height) / 2, 335 - (pin.width + 2), pin.height}));
    EXPECT_EQ(bar->addressLbl()->textColor(), getColor("34adff"));

    // Centred below the place row by the photo picture's height.
    const double y = 25 + (height - 25 - pictureSize("image_btn_normal").height) / 2;
    // Buttons run from x 20 with 20 points between them, each the size of its normal picture. For
    // example, at height 70 a 40-point picture gives y = 25 + (70 - 25 - 40) / 2 = 27.5.
    double x = 20;
    for (auto [button, picture] : {std::pair{bar->imageBtn(), "image_btn"}, std::pair{bar->videoBtn(), "video_btn"},
                                   std::pair{bar->audioBtn(), "audio_btn"}}) {
      SCOPED_TRACE(picture);
      const std::string name = picture;
      const graphics::Size size = pictureSize((name + "_normal").c_str());
      EXPECT_EQ(button->frame(), (graphics::Rect{x, y, size.width, size.height}));
      EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal).name(), name + "_normal");
      EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Selected).name(), name + "_selected");
      x += size.width + 20;
    }
    // The badges sit on each button's lower left corner, above the buttons.
    const auto& views = bar->subviews();
    // Nine subviews in a fixed order: the views at 1 and 2, the three buttons at 3 to 5 and their
    // badges at 6 to 8. The index arithmetic below depends on that order.
    ASSERT_EQ(views.size(), 9u);
    for (std::size_t i = 0; i < 3; ++i) {
      auto badge = std::dynamic_pointer_cast<ui::Label>(views[6 + i]);
      ASSERT_TRUE(badge);
      const graphics::Rect b = views[3 + i]->frame();
      // Each badge is 12 points square, its left edge 4 points left of its button and its top 8
      // points above the button's bottom.
      EXPECT_EQ(badge->frame(), (graphics::Rect{b.minX() - 4, b.maxY() - 8, 12, 12}));
      EXPECT_EQ(badge->backgroundColor(), getColor("34adff"));
      EXPECT_EQ(badge->textColor(), graphics::Color::white());
      EXPECT_EQ(badge->font().pointSize(), 10);
    }
    // These two frames are the same at both heights: a half-point rule across the bar at y 30, and
    // an 82 × 36 view 15 points from the right edge at y 45.
    EXPECT_EQ(views[1]->frame(), (graphics::Rect{0, 30, 375, 0.5}));
    EXPECT_EQ(views[2]->frame(), (graphics::Rect{375 - 15 - 82, 45, 82, 36}));
    bar->removeFromSuperview();
  }
}

TEST_F(SetoutMediaViewTest, TheSendButtonRunsTheInstalledBlock) {
  auto bar = makeBar();
  // The send button is found by its title text, so the test does not depend on its place among the
  // subviews.
  auto send = h.findText("发布");
  ASSERT_TRUE(send);
  // Without a block the tap still lands but runs nothing.
  EXPECT_TRUE(h.tap(send));  // nothing installed yet: nothing happens
  int sends = 0;
  bar->setSendBtnClickBlock([&sends] { ++sends; });
  EXPECT_TRUE(h.tap(send));
  EXPECT_TRUE(h.tap(send));
  EXPECT_EQ(sends, 2);
  // Sending never goes through the delegate.
  EXPECT_TRUE(delegate->reports.empty());
}

}  // namespace
