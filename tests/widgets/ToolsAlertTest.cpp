/*
 * Tests Tools' alert and loading helpers in the app harness. The alert has no title and shows the
 * message, or an empty string when none is given. It has no delegate and a single 确定 button that
 * closes it. The loading overlay covers the view and shows a label and a running spinner. Its box
 * fades in, and after hideLoading the overlay leaves the view once the fade duration has passed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "widgets/Tools.h"

namespace {

TEST(ToolsAlertTest, TheAlertHasOneButtonThatOnlyClosesIt) {
  harness::AppHarness harness;
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"上传失败，请重试", "上传失败，请重试"},
      {std::nullopt, ""},
  };
  // A missing message must show as an empty string.
  for (const auto& [message, shown] : cases) {
    Tools::showAlertWithMessage(message);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "");
    EXPECT_EQ(alerts[0]->message(), shown);
    EXPECT_FALSE(alerts[0]->delegate());
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
    ASSERT_TRUE(harness.tapText("确定"));
    // Letting a second pass closes the tapped alert, so the next case again starts with exactly
    // one visible alert.
    harness.advance(1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  }
}

TEST(ToolsAlertTest, TheLoadingOverlayFadesInWithItsTextAndOut) {
  harness::AppHarness harness;
  auto view = std::make_shared<ui::View>(graphics::Rect{0, 0, 375, 600});
  harness.window()->addSubview(view);

  Tools::showLoading(*view, "正在上传...");
  auto overlay = ui::ProgressOverlay::overlayOf(*view);
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->frame() == view->bounds());
  EXPECT_EQ(overlay->labelText(), "正在上传...");
  EXPECT_FALSE(overlay->label()->isHidden());
  EXPECT_TRUE(overlay->spinner()->isAnimating());
  // The box fades; the rest of the overlay is clear.
  ASSERT_TRUE(overlay->box()->layer().animationForKey("opacity"));

  Tools::hideLoading(*view);
  // Right after hideLoading the overlay is still attached while it fades out.
  EXPECT_TRUE(overlay->superview());  // fading out
  harness.advance(ui::ProgressOverlay::kFadeDuration);
  EXPECT_FALSE(overlay->superview());
  // Hiding when no overlay is left must not fail.
  Tools::hideLoading(*view);  // nothing left to hide

  Tools::showLoading(*view, std::nullopt);
  ASSERT_TRUE(ui::ProgressOverlay::overlayOf(*view));
  // Without text, the overlay hides its label.
  EXPECT_TRUE(ui::ProgressOverlay::overlayOf(*view)->label()->isHidden());
}

}  // namespace
