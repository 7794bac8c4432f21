/*
 * Tests that MineTableViewCell lays its parts out from the table width alone, and that filling one
 * cell again with new row data resets every part the earlier row had set. The first test uses only
 * the static frame computation. The second fills a single cell instance several times in a row,
 * the way a table reuses a row.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mine/MineTableViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/AppHarness.h"

namespace {

// For every width, the icon and title keep fixed frames and the right label and field follow the
// width; form mode only moves the title from x 38 to x 15.
TEST(MineTableViewCellTest, PartsFollowTheWidthAndTheFormMovesItsTitleLeft) {
  for (const double W : {320.0, 375.0, 414.0}) {
    SCOPED_TRACE(W);
    const auto row = MineTableViewCell::framesFor(W, false);
    EXPECT_EQ(row.icon, (graphics::Rect{9, 16, 19, 19}));
    EXPECT_EQ(row.title, (graphics::Rect{38, 0, 200, 51}));
    // The right label ends 10 points before the edge: at width 375 it starts at 225 and is 140
    // wide, so it ends at 365.
    EXPECT_EQ(row.right, (graphics::Rect{W - 150, 0, 140, 51}));
    // The separator is the last half point of the 51-point row.
    EXPECT_EQ(row.bottomLine, (graphics::Rect{0, 50.5, W, 0.5}));
    // The field keeps 20 points of right margin: at width 375 it is 265 wide from x 90, so it ends
    // at 355.
    EXPECT_EQ(row.field, (graphics::Rect{90, 11, W - 110, 29}));
    EXPECT_EQ(MineTableViewCell::framesFor(W, true).title, (graphics::Rect{15, 0, 200, 51}));
  }
}

TEST(MineTableViewCellTest, AReusedRowKeepsNothingOfTheRowBefore) {
  harness::AppHarness h;
  MineTableViewCell cell(ui::TableViewCellStyle::Default, "mineCell");
  cell.fill({.title = "清除缓存", .iconName = "setting01", .rightText = "1.50M"});
  // This fill gives no right text, so the earlier "1.50M" must be cleared and not kept.
  cell.fill({.title = "评分", .iconName = "setting10"});
  EXPECT_EQ(cell.rightLabel()->text(), "");
  EXPECT_TRUE(cell.valueTextFiled()->isHidden());

  // A form row with no icon name: the editable field shows, the icon image is emptied and the
  // title moves left to 15.
  cell.fill({.title = "地址", .fieldText = "岚州市", .fieldEditable = true});
  EXPECT_FALSE(cell.valueTextFiled()->isHidden());
  EXPECT_TRUE(cell.valueTextFiled()->isEnabled());
  EXPECT_TRUE(cell.iconImgView()->image().name().empty());
  EXPECT_EQ(cell.titleLabel()->frame().x(), 15);
  // Field text without fieldEditable gives a read-only field with a clear background.
  cell.fill({.title = "账号", .fieldText = "12345678"});
  EXPECT_FALSE(cell.valueTextFiled()->isEnabled());
  EXPECT_EQ(cell.valueTextFiled()->backgroundColor(), graphics::Color::clear());

  // Going back to an icon row hides the field and empties its text, and the title returns to x 38.
  cell.fill({.title = "设置", .iconName = "me10"});
  EXPECT_TRUE(cell.valueTextFiled()->isHidden());
  EXPECT_EQ(cell.valueTextFiled()->text(), "");
  EXPECT_EQ(cell.titleLabel()->frame().x(), 38);
  EXPECT_EQ(cell.iconImgView()->image().name(), "me10");
}

}  // namespace
