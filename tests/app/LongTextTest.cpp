#include <gtest/gtest.h>

#include <string>

#include "app/LaunchFixture.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

using launchtest::App;

// A 600 KB version description: the alert shows at once, on the screen, and
// its message label shapes only what its box can show.
TEST(LongText, HugeVersionDescriptionShowsTheUpdateAlert) {
  std::string desc;
  while (desc.size() < 600 * 1024) desc += "修复了若干问题，提升了稳定性。Fixed crashes on long texts.\n";
  App app;
  app.sim.script(App::kVersion, {200, foundation::Json{{"ios_version", {{"value", "9.0"}, {"desc", desc}}}}.dump()});
  app.launchLater();
  ASSERT_TRUE(app.h.runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
  EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), desc);
  // The label keeps what of the text could ever show.
  const auto label = std::dynamic_pointer_cast<ui::Label>(app.h.findText(std::string(graphics::shapeablePart(desc))));
  ASSERT_NE(label, nullptr);
  const graphics::Rect screen = ui::Screen::main().bounds();
  const graphics::Rect onScreen = label->convertRectToView(label->bounds(), nullptr);
  EXPECT_GE(onScreen.y(), screen.y());
  EXPECT_LE(onScreen.maxY(), screen.maxY());
  EXPECT_LT(graphics::shapedLength(label->displayedText(), label->bounds().size, label->textOptions()), 64u * 1024);
  EXPECT_NE(app.h.findText("立刻更新"), nullptr);
}

}  // namespace
