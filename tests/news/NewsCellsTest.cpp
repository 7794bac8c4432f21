/*
 * Checks the two news row cells, NewsViewCell for plain records and NewsPicturesTableViewCell for
 * galleries, by filling them with built records and reading back their frames, fonts, texts and
 * image loads. NewsRows runs the layout tests at phone widths 320, 375 and 414 and derives the
 * expected font sizes from the width. The last test checks that read records grey their titles. It
 * also checks that refilling a row with a record that has almost nothing set clears what the
 * earlier record showed, including a picture still loading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "api/MemFacade.h"
#include "news/NewsPicturesTableViewCell.h"
#include "news/NewsTab.h"
#include "news/NewsViewCell.h"
#include "platform/ui/ImageLoader.h"
#include "widgets/ColorExtend.h"

using namespace newstab;

namespace {

// A plain record with the given id, a title built from it, the given summary and a comment count
// of 3; style and type stay unset.
std::shared_ptr<SrvNewsData> plain(const std::string& id, const std::string& content) {
  auto item = std::make_shared<SrvNewsData>();
  item->m_id = id;
  item->title = "新闻" + id;
  item->content = content;
  item->commentNum = "3";
  return item;
}

// A gallery record: a plain one with an empty summary, style 1, the given picture URLs and the
// given picture count.
std::shared_ptr<SrvNewsData> gallery(const std::string& id, std::vector<std::string> imgs, std::string count) {
  auto item = plain(id, "");
  item->style = "1";
  item->imgs = std::move(imgs);
  item->picturesCount = std::move(count);
  return item;
}

void markRead(const std::shared_ptr<SrvNewsData>& item) {
  MemFacade::shareInstance().isReaded(*item);  // loads the marks first
  ASSERT_TRUE(MtSqlInterFace::shareInstance().addToReaded(item));
  MemFacade::shareInstance().addReaded(*item);
}

::testing::AssertionResult near(const graphics::Rect& a, const graphics::Rect& b) {
  // Picture frames come from divisions such as (w - 34) / 3, so they are compared within 1e-9
  // rather than exactly; on failure the message gives the actual rect.
  const double e = 1e-9;
  if (std::abs(a.x() - b.x()) < e && std::abs(a.y() - b.y()) < e && std::abs(a.width() - b.width()) < e &&
      std::abs(a.height() - b.height()) < e) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a.x() << "," << a.y() << "," << a.width() << "," << a.height();
}

bool showsPlaceholder(const ui::ImageView& view) {
  // The view counts only if no load is still outstanding, so a late image cannot replace the
  // placeholder after the check.
  return view.image().name() == "placeImg" && !ui::ImageLoader::shared().isLoading(view);
}

// The rows on a phone of each width.
class NewsRows : public ::testing::TestWithParam<double> {
 protected:
  harness::Reader reader{{GetParam(), 667}};
  const double w = GetParam();
  // Widths of 320 and under take the smallest fonts, and 375 and under the middle title size; at
  // 414 the title is 19 points and the secondary text 14.
  const double title = w <= 320 ? 16.5 : w <= 375 ? 18 : 19;
  const double secondary = w <= 320 ? 12 : 14;
};

}  // namespace

// One short summary fits a 27-point label, and the long one wraps to 44. A type-1 record hides the
// count label and shows the badge, and a zero count leaves the count text empty. At width 375 the
// title is 375 - 97 = 278 wide and the summary 273.
TEST_P(NewsRows, APlainRowLaysItsPartsOutByTheWidthAndItsSummary) {
  struct Case {
    std::string content;
    std::string type;
    std::string commentNum;
    double summaryHeight;
    std::string count;  // "" with the badge shown
  } cases[] = {
      {"今日多云。", "0", "3", 27, "3评"},
      {"为方便市民夜间出行，公交集团新开通3条夜间线路，运营时间延长至次日凌晨一点，沿途覆盖主要商圈。", "0", "12345",
       44, "12345评"},
      {"专题摘要", "1", "12", 27, ""},
      {"没有评论", "0", "0", 27, ""},
  };
  // One cell is refilled for every case, so each case also checks that nothing carries over from
  // the one before.
  NewsViewCell cell(ui::TableViewCellStyle::Default, "newssCell");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    auto item = plain("p", c.content);
    item->type = c.type;
    item->commentNum = c.commentNum;
    cell.refreshViewWithData(item);
    EXPECT_EQ(cell.iconImgView()->frame(), (graphics::Rect{10, 13, 75, 60}));
    EXPECT_EQ(cell.titleLab()->frame(), (graphics::Rect{92, 13, w - 97, 18}));
    EXPECT_EQ(cell.contentLab()->frame(), (graphics::Rect{92, 36, w - 102, c.summaryHeight}));
    EXPECT_EQ(cell.containerClicksLab()->frame(), (graphics::Rect{w - 90, 61, 80, 16}));
    EXPECT_EQ(cell.isreplyLab()->frame(), (graphics::Rect{w - 280, 61, 15, 15}));
    EXPECT_EQ(cell.titleLab()->font().pointSize(), title);
    EXPECT_EQ(cell.contentLab()->displayedText().font.pointSize(), secondary);
    EXPECT_EQ(cell.contentLab()->displayedText().lineSpacing, 7);
    EXPECT_EQ(cell.containerClicksLab()->font().pointSize(), secondary);
    EXPECT_EQ(cell.isreplyLab()->isHidden(), c.type != "1");
    EXPECT_EQ(cell.containerClicksLab()->isHidden(), c.type == "1");
    if (c.type != "1") EXPECT_EQ(cell.containerClicksLab()->text(), c.count);
  }
}

TEST_P(NewsRows, AGalleryRowShowsItsFirstThreePicturesAndItsCounts) {
  const double pw = (w - 34) / 3;
  // At width 375 each picture is 341 / 3 ≈ 113.67 wide and 113.67 * 68 / 93 ≈ 83.11 high, which
  // makes a row of about 158.11.
  const double ph = pw * 68 / 93;
  struct Case {
    std::vector<std::string> imgs;
    std::string picturesCount;  // none for a record from the cache
    std::string commentNum;
    std::size_t loaded;
    std::string line;
  } cases[] = {
      {{}, "0", "0", 0, "0图"},
      {{"a.jpg", "b.jpg"}, "2", "3", 2, "2图  3评"},
      {{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}, "5", "12345", 3, "5图  12345评"},
      {{"a.jpg"}, "", "3", 1, "  3评"},
      {{"a.jpg"}, "", "", 1, ""},
  };
  NewsPicturesTableViewCell cell(ui::TableViewCellStyle::Default, "picNewsCell");
  // Only the first three URLs start loading. The count line joins pictures and comments with two
  // spaces, leaving out an empty picture count and a zero or empty comment count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> urls;
    for (const auto& name : c.imgs) urls.push_back(reader.url("slow/" + name));
    auto item = gallery("g", urls, c.picturesCount);
    item->commentNum = c.commentNum;
    cell.refreshViewWithData(item);
    EXPECT_DOUBLE_EQ(NewsPicturesTableViewCell::heightFor(*item, w), ph + 75);
    EXPECT_EQ(cell.titleLab()->frame(), (graphics::Rect{10, 11, w - 25, 15}));
    for (std::size_t i = 0; i < 3; ++i) {
      // Pictures start at x 10 and sit 7 points apart.
      EXPECT_TRUE(near(cell.iconImgView(i)->frame(), {10 + i * (pw + 7), 39, pw, ph}));
      EXPECT_EQ(ui::ImageLoader::shared().loadingUrl(*cell.iconImgView(i)), i < c.loaded ? urls[i] : "") << i;
    }
    EXPECT_TRUE(near(cell.commentCountLab()->frame(), {w - 150, ph + 53, 140, 15}));
    EXPECT_EQ(cell.commentCountLab()->text(), c.line);
    EXPECT_EQ(cell.titleLab()->font().pointSize(), title);
    EXPECT_EQ(cell.commentCountLab()->font().pointSize(), secondary);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, NewsRows, ::testing::Values(320.0, 375.0, 414.0));

// Read marks follow the record id: the gallery built with id 1 is grey too, like the plain record
// marked read.
TEST_F(NewsTab, ReadTitlesAreGreyAndARefilledRowKeepsNothingOfItsEarlierRecord) {
  auto read = plain("1", "摘要");
  markRead(read);
  auto fresh = plain("2", "摘要");
  NewsViewCell row(ui::TableViewCellStyle::Default, "newssCell");
  NewsPicturesTableViewCell pictures(ui::TableViewCellStyle::Default, "picNewsCell");
  row.refreshViewWithData(read);
  EXPECT_EQ(row.titleLab()->textColor(), getColor("666666"));
  row.refreshViewWithData(fresh);
  EXPECT_EQ(row.titleLab()->textColor(), getColor("000000"));
  pictures.refreshViewWithData(gallery("1", {}, "1"));
  EXPECT_EQ(pictures.titleLab()->textColor(), getColor("666666"));

  // A topic entry with a slow picture, then a sparse record in the same row.
  sim.script("/media/list_1.jpg", late(400));
  auto topic = plain("3", "专题摘要");
  topic->type = "1";
  topic->imgUrl = reader.url("media/list_1.jpg");
  row.refreshViewWithData(topic);
  auto sparse = std::make_shared<SrvNewsData>();
  sparse->m_id = "4";
  row.refreshViewWithData(sparse);
  // Waiting for the road to go idle lets the late picture arrive; it must not land on the row,
  // which now shows the sparse record.
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(row.titleLab()->text(), "");
  EXPECT_EQ(row.contentLab()->displayedText().text, "");
  EXPECT_EQ(row.contentLab()->frame().height(), 27);
  EXPECT_TRUE(showsPlaceholder(*row.iconImgView()));
  EXPECT_TRUE(row.isreplyLab()->isHidden());
  EXPECT_FALSE(row.containerClicksLab()->isHidden());
  EXPECT_EQ(row.containerClicksLab()->text(), "");
  EXPECT_EQ(topic->title, "新闻3");  // the row changed nothing of what it showed

  sim.script("/media/gallery_1.jpg", late(400));
  // The same check for the gallery cell: its only picture is late, and all three slots must end on
  // the placeholder.
  pictures.refreshViewWithData(gallery("5", {reader.url("media/gallery_1.jpg")}, "1"));
  pictures.refreshViewWithData(sparse);
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(pictures.titleLab()->text(), "");
  EXPECT_EQ(pictures.commentCountLab()->text(), "");
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(showsPlaceholder(*pictures.iconImgView(i))) << i;
}
