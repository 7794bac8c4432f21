/*
 * Checks the three row cells of the tips list: their heights in the live tab at three phone
 * widths, the frames each cell computes for a width, how a row shortens its summary, the
 * comment-and-solved status texts, and that a reused row clears what an earlier tip left. The
 * helpers build tips whose title and summary carry their id. They also mark tips read in both the
 * store and the in-memory read set, which the cells consult for the title colour.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Text.h"
#include "platform/ui/ImageLoader.h"
#include "store/MtSqlInterFace.h"
#include "tips/DisCloseForPicturesCell.h"
#include "tips/DisCloseTableViewCell.h"
#include "tips/DiscloseOnlyTitleTableViewCell.h"
#include "tips/TipsTab.h"
#include "widgets/ColorExtend.h"

using namespace tipstab;

namespace {

// The id ends both the title and the summary, so an assertion such as "标题n" shows which tip a
// reused row is displaying.
std::shared_ptr<SrvDisCloseData> tip(const std::string& id) {
  auto t = std::make_shared<SrvDisCloseData>();
  t->m_id = id;
  t->title = "标题" + id;
  t->content = "摘要" + id;
  return t;
}

// The read query runs first so the stored marks are loaded before the new mark is added in memory.
// The store write must succeed, or the calling test stops here.
void markRead(const std::shared_ptr<SrvDisCloseData>& t) {
  MemFacade::shareInstance().isReaded(*t);  // loads the marks first
  ASSERT_TRUE(MtSqlInterFace::shareInstance().addToReaded(t));
  MemFacade::shareInstance().addReaded(*t);
}

// The attributed text wins when it is set, because a cell may show its summary that way and leave
// the plain text out of date.
std::string shown(const ui::Label& label) {
  return label.attributedText() ? label.attributedText()->text : label.text();
}

// The tab on a phone of each width.
class RowsAtWidth : public ::testing::TestWithParam<graphics::Size> {
 protected:
  harness::Reader reader{GetParam()};
};

}  // namespace

// Row 0 sits above the tips and has its own height, so tip i of the data is row i + 1. The wait
// covers both the end of the reload and the arrival of data, so rows are only read for loaded
// tips.
TEST_P(RowsAtWidth, EachTipGetsTheRowOfItsKindAtItsHeight) {
  ASSERT_TRUE(reader.started());
  auto& h = reader.harness();
  auto tab = std::make_shared<DisCloseViewController>();
  h.start(tab);
  auto& list = *tab->discloseView();
  ASSERT_TRUE(h.runUntil([&] { return !list.isReloading() && !list.data().empty(); }));
  auto& table = *list.tableView();
  table.layoutIfNeeded();

  const double w = GetParam().width;
  // The plain row height steps by width class: at most 320 gives 86, at most 375 gives 98, and
  // wider gives 99.
  const double plain = w <= 320 ? 86 : w <= 375 ? 98 : 99;
  const double pictures = (w - 34) / 3 * 68 / 93 + 75;
  EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({0, 0}).height(), w * 0.515625);
  int pictureRows = 0, plainRows = 0;
  for (std::size_t i = 0; i < list.data().size(); ++i) {
    const auto& t = *list.data()[i];
    const ui::IndexPath path{0, static_cast<int>(i + 1)};
    // A disCloseType of "2" selects the pictures cell; every other value gets the plain row.
    const bool isPicture = t.disCloseType == "2";
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(path).height(), isPicture ? pictures : plain) << t.m_id;
    // Scrolling to the row's top and laying out makes the table produce a cell for that row, which
    // is then inspected.
    table.setContentOffset({0, table.rectForRowAtIndexPath(path).y()});
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath(path);
    ASSERT_TRUE(cell) << t.m_id;
    if (isPicture) {
      ++pictureRows;
      EXPECT_TRUE(std::dynamic_pointer_cast<DisCloseForPicturesCell>(cell)) << t.m_id;
      continue;
    }
    ++plainRows;
    auto row = std::dynamic_pointer_cast<DisCloseTableViewCell>(cell);
    ASSERT_TRUE(row) << t.m_id;
    // The summary's bottom is the thumbnail's; the status sits on it.
    EXPECT_NEAR(row->contentLab()->frame().maxY(), row->iconImgView()->frame().maxY(), 1e-9) << t.m_id;
    EXPECT_NEAR(row->replyStatusLab()->frame().maxY(), row->contentLab()->frame().maxY(), 1e-9) << t.m_id;
  }
  EXPECT_GT(pictureRows, 0);
  EXPECT_GT(plainRows, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, RowsAtWidth,
                         ::testing::Values(harness::kScreen320x480, harness::kScreen375x667, harness::kScreen414x736));

// The plain thumbnail starts at x 10, and the title begins 10 pt after it and stops 3 pt before
// the edge. At 375 that is x 110 and width 375 − 90 − 23 = 262. The title-only row puts the same
// thumbnail 10 pt from the right edge: 375 − 90 − 10 = 275.
TEST(TipCells, FramesFollowTheWidthClass) {
  harness::AppHarness h;
  const auto t = tip("1");
  struct Case {
    double width;
    graphics::Rect thumbnail, titleOnlyThumbnail;
    double pictureHeight;
  } cases[] = {
      {320, {10, 13, 75, 60}, {235, 13, 75, 60}, (320.0 - 34) / 3 * 68 / 93 + 75},
      {375, {10, 13, 90, 72}, {275, 13, 90, 72}, (375.0 - 34) / 3 * 68 / 93 + 75},
      {414, {10, 13, 92, 73.6}, {312, 13, 92, 73.6}, (414.0 - 34) / 3 * 68 / 93 + 75},
  };
  for (const auto& c : cases) {
    const auto plain = DisCloseTableViewCell::framesFor(*t, c.width);
    EXPECT_EQ(plain.thumbnail, c.thumbnail) << c.width;
    EXPECT_EQ(plain.title, (graphics::Rect{c.thumbnail.width() + 20, 13, c.width - c.thumbnail.width() - 23, 18}));
    EXPECT_EQ(DiscloseOnlyTitleTableViewCell::framesFor(*t, c.width).thumbnail, c.titleOnlyThumbnail);
    const auto pictures = DisCloseForPicturesCell::framesFor(*t, c.width);
    EXPECT_NEAR(pictures.height, c.pictureHeight, 1e-9);
    // Each of the three pictures is (w − 34) / 3 wide. The 34 is two 10 pt margins plus two 7 pt
    // gaps, so the third picture ends at 10 + 3 × width + 14 = w − 10.
    EXPECT_NEAR(pictures.pictures[2].maxX(), c.width - 10, 1e-3);  // 10 pt margins, 7 pt gaps
  }
  EXPECT_NEAR(DisCloseForPicturesCell::framesFor(*t, 375).height, 158.1, 0.05);
}

// The summary keeps 30 UTF-16 units. When it is longer, 29 are kept, or 28 when the 29th would cut
// a surrogate pair. A CJK character counts as one unit. Each case refreshes twice to check that
// the result does not depend on an earlier refresh, and that the tip's own content is never
// changed.
TEST(TipCells, ARowCutsItsOwnCopyOfTheSummaryAndLeavesTheTipWhole) {
  harness::AppHarness h;
  DisCloseTableViewCell row(ui::TableViewCellStyle::Default, "mydisclosecell");
  const std::string emoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
  struct Case {
    std::string content, shown;
  } cases[] = {
      {std::string(30, 'a'), std::string(30, 'a')},
      {std::string(31, 'a'), std::string(29, 'a')},
      {std::string(28, 'a') + emoji + "bb", std::string(28, 'a')},  // the pair is not split
      {"岚州" + std::string(29, 'x'), "岚州" + std::string(27, 'x')},
  };
  for (const auto& c : cases) {
    auto t = tip("1");
    t->content = c.content;
    row.refreshViewWithData(t);
    row.refreshViewWithData(t);
    EXPECT_EQ(shown(*row.contentLab()), c.shown);
    EXPECT_EQ(t->content, c.content);
  }
}

// The count shows as "N评" unless it is empty or "0". A flag of "2" appends the solved text after
// two spaces in the plain row and after six in the pictures row. Any other flag adds nothing, so
// an empty or all-zero tip gives an empty status.
TEST(TipCells, StatusTextsOfBothRows) {
  struct Case {
    std::string count, flag, plain, pictures;
  } cases[] = {
      {"0", "2", "  已解决", "      已解决"},
      {"5", "1", "5评", "5评"},
      {"12", "2", "12评  已解决", "12评      已解决"},
      {"", "", "", ""},
      {"0", "0", "", ""},
  };
  for (const auto& c : cases) {
    auto t = tip("1");
    t->comentCount = c.count;
    t->flag = c.flag;
    EXPECT_EQ(DisCloseTableViewCell::statusText(*t), c.plain) << c.count << "/" << c.flag;
    EXPECT_EQ(DisCloseForPicturesCell::statusText(*t), c.pictures) << c.count << "/" << c.flag;
  }
}

// The first tip is read, has a video and has a status, so the row gets the grey title and a
// visible type icon. The next tip is unread and carries only a picture. It must reset all of
// these: a placeholder with no load still running, a hidden icon, a black title, its own texts and
// an empty status.
TEST_F(TipsTab, AReusedRowShowsNothingOfItsEarlierTip) {
  auto video = tip("v");
  video->imgUrl = reader.url("media/focus_1.jpg");
  video->videoArr = {reader.url("media/clip.mp4")};
  video->comentCount = "7";
  video->flag = "2";
  markRead(video);
  auto threePictures = tip("p");
  threePictures->disCloseType = "2";
  threePictures->imgsArr = {reader.url("media/focus_1.jpg"), reader.url("media/focus_2.jpg"),
                            reader.url("media/banner.png")};
  markRead(threePictures);
  auto plain = tip("n");
  plain->imgsArr = {reader.url("media/focus_2.jpg")};

  DisCloseTableViewCell row(ui::TableViewCellStyle::Default, "mydisclosecell");
  row.refreshViewWithData(video);
  EXPECT_FALSE(row.typeIcon()->isHidden());
  EXPECT_EQ(row.titleLab()->textColor(), getColor("666666"));
  row.refreshViewWithData(plain);
  EXPECT_EQ(row.iconImgView()->image().name(), "placeImg");
  EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*row.iconImgView()));
  EXPECT_TRUE(row.typeIcon()->isHidden());
  EXPECT_EQ(row.titleLab()->textColor(), getColor("000000"));
  EXPECT_EQ(row.titleLab()->text(), "标题n");
  EXPECT_EQ(shown(*row.contentLab()), "摘要n");
  EXPECT_EQ(row.replyStatusLab()->text(), "");

  DisCloseForPicturesCell pictures(ui::TableViewCellStyle::Default, "picCell");
  pictures.refreshViewWithData(threePictures);
  EXPECT_EQ(pictures.titleLab()->textColor(), getColor("666666"));
  // Changing the type lets the same one-picture tip go through the pictures cell. The first view
  // loads its picture, and the other two must drop back to the placeholder with no load running.
  plain->disCloseType = "2";
  pictures.refreshViewWithData(plain);
  EXPECT_EQ(ui::ImageLoader::shared().loadingUrl(*pictures.iconImgView(0)), plain->imgsArr[0]);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(pictures.iconImgView(i)->image().name(), "placeImg");
    EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*pictures.iconImgView(i)));
  }
  EXPECT_EQ(pictures.titleLab()->textColor(), getColor("000000"));
  EXPECT_EQ(pictures.isreplyLab()->text(), "");
}

// The title-only row keeps the 222222 title colour for this unread tip and wraps a long title to
// between one line and 72 pt. Its thumbnail frame equals the 375 case of the frames test. Having
// an audio array selects the audio type icon.
TEST(TipCells, TheTitleOnlyRowKeepsItsDarkTitleAndItsThumbnailOnTheRight) {
  harness::AppHarness h;
  auto t = tip("1");
  t->title = "岚州老城区一段路面塌陷，过往车辆请绕行，交警已在现场";
  t->audioArr = {"a.mp3"};
  t->comentCount = "3";
  DiscloseOnlyTitleTableViewCell row(ui::TableViewCellStyle::Default, "titleCell");
  row.refreshViewWithData(t);
  ASSERT_TRUE(row.titleLab()->attributedText());
  EXPECT_EQ(row.titleLab()->attributedText()->color, getColor("222222"));
  EXPECT_LE(row.titleLab()->frame().height(), 72);
  EXPECT_GT(row.titleLab()->frame().height(), 20);  // more than one line
  EXPECT_EQ(row.iconImgView()->frame(), (graphics::Rect{275, 13, 90, 72}));
  EXPECT_FALSE(row.typeIcon()->isHidden());
  EXPECT_EQ(row.typeIcon()->image().name(), "audio_icon");
  EXPECT_EQ(row.replyStatusLab()->text(), "3评");
}
