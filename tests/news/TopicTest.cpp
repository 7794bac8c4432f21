#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "api/MemFacade.h"
#include "model/SrvFeaturesData.h"
#include "news/FeaturesViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsPicturesTableViewCell.h"
#include "news/NewsTab.h"
#include "news/NewsViewCell.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewFinder.h"
#include "portal-sim/SimControl.h"
#include "support/RequestRoad.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/StringCommon.h"

using namespace newstab;
using foundation::Json;

namespace {

constexpr const char* kTopicPath = "/api/news/GetSubject";

// A topic answer of one column, and one column more without articles.
std::string topicBody(const Json& articles) {
  return Json{{"sys_param", {{"ret_code", 0}}},
              {"data",
               {{"title", "测试专题"},
                {"desc", "一句摘要。"},
                {"iphone_head_pic", ""},
                {"articles", Json::array({{{"column_name", "栏目一"}, {"list", articles}}, {{"column_name", "空栏目"}}})}}}}
      .dump();
}

Json article(const std::string& id, const Json& kind) {
  Json e = kind;
  e["newsid"] = id;
  e["title"] = "文章" + id;
  e["desc"] = "摘要" + id;
  return e;
}

// The pictures a row shows, by the number each has in a long topic's
// addresses ("?n=").
std::set<std::string> pictureNumbers(const SrvNewsData& record) {
  std::vector<std::string> urls{record.imgUrl};
  if (record.style == "1") {
    urls.assign(record.imgs.begin(), record.imgs.begin() + std::min<std::size_t>(3, record.imgs.size()));
  }
  std::set<std::string> numbers;
  for (const std::string& url : urls) {
    if (const auto at = url.find("?n="); at != std::string::npos) numbers.insert(url.substr(at + 3));
  }
  return numbers;
}

std::shared_ptr<SrvNewsData> shownRecord(const std::shared_ptr<ui::TableViewCell>& cell) {
  if (auto plain = std::dynamic_pointer_cast<NewsViewCell>(cell)) return plain->data();
  if (auto pictures = std::dynamic_pointer_cast<NewsPicturesTableViewCell>(cell)) return pictures->data();
  return nullptr;
}

class Topic : public harness::ReaderFixture {
 protected:
  void open(const std::string& id) {
    topic->setFeatureId(id);
    stack = h.start(topic);
    h.advance(0);
  }
  bool built() {
    return h.runUntil([&] { return topic->tableView() != nullptr; });
  }
  // The one table the topic scrolls, its header with the summary box
  // marked "摘要", and the button a failed answer leaves on the screen.
  ui::TableView& table() const { return *topic->tableView(); }
  std::shared_ptr<ui::View> summaryBox() const {
    auto mark = ui::ViewFinder(false).byText("摘要", topic->view().get());
    return mark ? mark->superview()->shared_from_this() : nullptr;
  }
  std::shared_ptr<ui::Button> reloadButton() const {
    return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).byPath("Button", topic->view().get()));
  }
  std::shared_ptr<ui::TableViewCell> tapRow(const ui::IndexPath& path) {
    table().setContentOffset({0, std::min(table().rectForRowAtIndexPath(path).y(), table().maximumContentOffset().y)});
    table().layoutIfNeeded();
    auto cell = table().cellForRowAtIndexPath(path);
    EXPECT_TRUE(h.tap(cell));
    return cell;
  }

  const SrvNewsData& record(const ui::IndexPath& path) const {
    return *topic->articles().at(path.section)->list.at(path.row);
  }
  // A reader's drag up the screen by so many points (down for fewer than
  // none), and the glide after it.
  void dragUp(double points) {
    const double from = points > 0 ? 600 : 120;
    h.pan({187, from}, {187, from - points}, 20);
    h.advance(3);
  }
  // The rows that show on the screen's page, whatever the table holds.
  std::vector<ui::IndexPath> rowsOnScreen() {
    std::vector<ui::IndexPath> rows;
    for (const ui::IndexPath& path : table().indexPathsForVisibleRows()) {
      const graphics::Rect shown = table().convertRectToView(table().rectForRowAtIndexPath(path), topic->view().get());
      if (shown.intersects(topic->view()->bounds())) rows.push_back(path);
    }
    return rows;
  }
  // The pictures that show their placeholder: the head picture's and the
  // rows' on the screen.
  std::vector<std::shared_ptr<ui::View>> placeholders() {
    const auto placeholder = [](const ui::View& view) {
      const auto* picture = dynamic_cast<const ui::ImageView*>(&view);
      return picture && picture->image().name() == "placeImg";
    };
    std::vector<std::shared_ptr<ui::View>> found = ui::ViewFinder().all(placeholder, table().tableHeaderView().get());
    for (const ui::IndexPath& path : rowsOnScreen()) {
      auto more = ui::ViewFinder().all(placeholder, table().cellForRowAtIndexPath(path).get());
      found.insert(found.end(), more.begin(), more.end());
    }
    return found;
  }
  // The pictures of the rows that show, by their numbers.
  std::set<std::string> picturesOnScreen() {
    std::set<std::string> numbers;
    for (const ui::IndexPath& path : rowsOnScreen()) numbers.merge(pictureNumbers(record(path)));
    return numbers;
  }
  // The pictures the simulator was asked for, by their numbers.
  std::set<std::string> requestedPictures() const {
    std::set<std::string> numbers;
    for (const auto& request : sim.requestsTo("/media/entry_480.jpg")) numbers.insert(request.queryField("n"));
    return numbers;
  }

  std::shared_ptr<FeaturesViewController> topic = std::make_shared<FeaturesViewController>();
  std::shared_ptr<ui::NavigationController> stack;
};

}  // namespace

TEST_F(Topic, TheSummaryBoxSizesThePageAndTheColumnsListTheirArticles) {
  struct Case {
    const char* id;
    std::vector<std::size_t> rows;
  } cases[] = {{"301", {4, 3, 3}}, {"303", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    topic = std::make_shared<FeaturesViewController>();
    open(c.id);
    ASSERT_TRUE(built());
    const double w = 375;
    const std::string summary = "            " + topic->content();
    const double sh = sizeWithFontt(summary, graphics::Font::systemFont(14), {w - 50, 100}, 0).height;
    EXPECT_EQ(summaryBox()->frame(), (graphics::Rect{12, 77, w - 24, sh + 20}));
    ASSERT_TRUE(table().tableHeaderView());
    EXPECT_EQ(summaryBox()->superview(), table().tableHeaderView().get());
    const double top = std::floor(sh + 117);
    EXPECT_EQ(table().tableHeaderView()->frame(), (graphics::Rect{0, 0, w, top}));
    EXPECT_EQ(table().superview(), topic->view().get());
    EXPECT_TRUE(h.findText("摘要"));
    ASSERT_EQ(static_cast<std::size_t>(table().numberOfSections()), c.rows.size());
    double height = 0;
    for (std::size_t s = 0; s < c.rows.size(); ++s) {
      EXPECT_EQ(static_cast<std::size_t>(table().numberOfRowsInSection(static_cast<int>(s))), c.rows[s]);
      height += 31;
      for (const auto& item : topic->articles()[s]->list) {
        height += item->style == "1" ? NewsPicturesTableViewCell::heightFor(*item, w) : 90;
      }
    }
    // The table scrolls the page; a topic shorter than the page ends at its
    // last row.
    EXPECT_DOUBLE_EQ(table().contentSize().height, top + height);
    EXPECT_DOUBLE_EQ(table().frame().height(), std::min(667.0 - 64, top + height));
    if (!c.rows.empty()) {
      EXPECT_EQ(table().rectForHeaderInSection(0).y(), top);
      EXPECT_TRUE(h.findText("会议动态"));
    }
  }
  // The read mark is the key the news list's entry of the topic has.
  auto entry = std::make_shared<SrvNewsData>();
  entry->featureId = "301";
  EXPECT_TRUE(MemFacade::shareInstance().isReaded(*entry));
  bool stored = false;
  for (const auto& mark : MtSqlInterFace::shareInstance().getReadData().value_or(MtSqlInterFace::Tips())) {
    stored = stored || mark->m_id == "featureid_301";
  }
  EXPECT_TRUE(stored);
}

TEST_F(Topic, ARowOpensByItsStyleAloneAndATappedPlainRowGreys) {
  const Json list = Json::array({article("a1", {{"style", "0"}, {"type", 0}}),
                                 article("a2", {{"style", "0"}, {"type", 1}, {"id", "9"}}),
                                 article("a3", {{"style", "1"}, {"slide_pics", Json::array({"x.jpg"})}}),
                                 article("a4", {{"style", "1"}, {"type", 1}})});
  sim.script(kTopicPath, answer(topicBody(list)));
  open("400");
  ASSERT_TRUE(built());
  EXPECT_EQ(table().numberOfRowsInSection(1), 0);
  struct Row {
    int row;
    bool gallery;
  } rows[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    auto cell = tapRow({0, r.row});
    if (auto plain = std::dynamic_pointer_cast<NewsViewCell>(cell)) {
      EXPECT_EQ(plain->titleLab()->textColor(), getColor("999999"));
    } else {
      auto pictures = std::dynamic_pointer_cast<NewsPicturesTableViewCell>(cell);
      ASSERT_TRUE(pictures);
      EXPECT_EQ(pictures->commentCountLab()->text(), "");  // a topic's answer carries no picture count
    }
    h.advance(1);
    auto top = stack->topViewController();
    std::shared_ptr<NewsItemViewController> opened;
    if (r.gallery) opened = std::dynamic_pointer_cast<LanternViewController>(top);
    else opened = std::dynamic_pointer_cast<NewsDetailViewController>(top);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed());
    EXPECT_EQ(opened->data()->m_id, topic->articles()[0]->list[static_cast<std::size_t>(r.row)]->m_id);
    // No summary from the topic: the article takes its record's text, the gallery keeps none.
    const auto& record = topic->articles()[0]->list[static_cast<std::size_t>(r.row)];
    EXPECT_EQ(opened->summary(), r.gallery ? std::string() : record->content);
    stack->popViewControllerAnimated(false);
    h.advance(1);
  }
  auto first = std::dynamic_pointer_cast<NewsViewCell>(table().cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->titleLab()->textColor(), getColor("999999"));  // still, back on the topic
}

TEST_F(Topic, AFailedAnswerOffersTheReloadButtonWhichAsksAgain) {
  sim.script(kTopicPath, failure());
  open("301");
  ASSERT_TRUE(h.runUntil([&] { return reloadButton() != nullptr; }));
  EXPECT_FALSE(topic->tableView());
  auto button = reloadButton();
  EXPECT_EQ(button->currentTitle(), "重新加载");
  EXPECT_EQ(button->frame(), (graphics::Rect{375.0 / 2 - 50, (667.0 - 20) / 2 - 80, 100, 30}));
  ASSERT_TRUE(h.tap(button));
  EXPECT_FALSE(button->superview());
  EXPECT_FALSE(reloadButton());
  ASSERT_TRUE(built());
  EXPECT_EQ(sim.requestsTo(kTopicPath).size(), 2u);
  EXPECT_EQ(topic->title(), "聚焦2025岚州两会");
}

TEST_F(Topic, AnAnswerWithoutATitleKeepsTheTopicWordForTheAnalytics) {
  sim.script(kTopicPath, answer(Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"desc", "无题"}}}}.dump()));
  open("500");
  ASSERT_TRUE(built());
  EXPECT_EQ(topic->title(), "专题");
  EXPECT_EQ(table().numberOfSections(), 0);
  EXPECT_EQ(table().contentSize().height, table().tableHeaderView()->frame().height());
}

// A topic of 8 columns of 250 articles (of which a list keeps 200), each
// picture at an address of its own: the rows are made as they come into
// view, from a few cells reused, and only the pictures of rows that showed
// are asked for.
TEST_F(Topic, ALongTopicMakesAndFetchesOnlyTheRowsThatShow) {
  sim.script(kTopicPath, *portalsim::failureAnswer({.kind = "longsections"}));
  open("301");
  ASSERT_TRUE(built());
  ASSERT_EQ(table().numberOfSections(), 8);
  // Each as many as a list keeps.
  for (int s = 0; s < 8; ++s) EXPECT_EQ(table().numberOfRowsInSection(s), 200);
  ASSERT_TRUE(h.runUntilRoadIdle());
  // No row is under 90 points high, and the screen's page is what shows.
  const std::size_t mostShown = static_cast<std::size_t>(std::ceil(topic->view()->bounds().height() / 90)) + 1;
  ASSERT_FALSE(table().visibleCells().empty());
  EXPECT_LE(table().visibleCells().size(), mostShown);

  std::set<std::shared_ptr<ui::TableViewCell>> made;
  ui::IndexPath last{0, 0};
  for (int drag = 0; drag <= 12; ++drag) {
    SCOPED_TRACE(drag);
    if (drag > 0) dragUp(450);
    ASSERT_TRUE(h.runUntilRoadIdle());
    for (const ui::IndexPath& path : rowsOnScreen()) {
      auto cell = table().cellForRowAtIndexPath(path);
      made.insert(cell);
      auto shown = shownRecord(cell);
      ASSERT_TRUE(shown);
      EXPECT_EQ(shown.get(), &record(path));
      last = std::max(last, path);
    }
    // Every row down to the last that showed may have passed through the
    // screen; nothing below it is asked for, and what shows now is.
    std::set<std::string> passed;
    for (int s = 0; s <= last.section; ++s) {
      for (int r = 0; r < table().numberOfRowsInSection(s) && ui::IndexPath{s, r} <= last; ++r) {
        for (const std::string& n : pictureNumbers(record({s, r}))) passed.insert(n);
      }
    }
    const std::set<std::string> showing = picturesOnScreen();
    const std::set<std::string> requested = requestedPictures();
    EXPECT_TRUE(std::includes(passed.begin(), passed.end(), requested.begin(), requested.end()));
    EXPECT_TRUE(std::includes(requested.begin(), requested.end(), showing.begin(), showing.end()));
    if (drag == 0) EXPECT_EQ(requested, showing);
  }
  EXPECT_GE(last.row + 200 * last.section, 40);  // well past the first screens
  EXPECT_LE(made.size(), 2 * mostShown);
}

// A tapped row's grey stays with the row, not with the cell that showed it:
// it comes back in a reused cell still grey, and the cell that left it
// shows other rows in their own colours.
TEST_F(Topic, ATappedRowComesBackIntoViewStillGrey) {
  sim.script(kTopicPath, *portalsim::failureAnswer({.kind = "longsections"}));
  open("301");
  ASSERT_TRUE(built());
  table().layoutIfNeeded();
  auto tapped = std::dynamic_pointer_cast<NewsViewCell>(tapRow({0, 1}));
  ASSERT_TRUE(tapped);
  h.advance(1);
  stack->popViewControllerAnimated(false);
  h.advance(1);
  for (int drag = 0; drag < 4; ++drag) dragUp(450);
  ASSERT_FALSE(table().cellForRowAtIndexPath({0, 1}));
  for (const auto& cell : table().visibleCells()) {
    if (auto plain = std::dynamic_pointer_cast<NewsViewCell>(cell)) {
      EXPECT_EQ(plain->titleLab()->textColor(), listTitleColor(MemFacade::shareInstance().isReaded(*plain->data())));
    }
  }
  for (int drag = 0; drag < 4; ++drag) dragUp(-450);
  auto back = std::dynamic_pointer_cast<NewsViewCell>(table().cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->titleLab()->textColor(), getColor("999999"));
  auto other = std::dynamic_pointer_cast<NewsViewCell>(table().cellForRowAtIndexPath({0, 2}));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->titleLab()->textColor(), listTitleColor(false));
}

// Pictures whose downloads failed (the portal answered 500, then came
// back) are asked for again as soon as they come back into view, the head
// picture as the rows' are, and show.
TEST_F(Topic, FailedPicturesAreAskedAgainWhenTheyComeBackIntoView) {
  constexpr const char* kHeadPicture = "/media/topic_head.jpg";
  sim.script(kTopicPath, *portalsim::failureAnswer({.kind = "longsections"}));
  sim.script("/media/entry_480.jpg", *portalsim::failureAnswer({.kind = "status"}));
  sim.script(kHeadPicture, *portalsim::failureAnswer({.kind = "status"}));
  open("301");
  ASSERT_TRUE(built());
  ASSERT_TRUE(h.runUntilRoadIdle());
  const std::set<std::string> first = picturesOnScreen();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(requestedPictures(), first);
  EXPECT_EQ(sim.requestsTo(kHeadPicture).size(), 1u);
  EXPECT_EQ(placeholders().size(), first.size() + 1);
  sim.clearScripts();  // the portal is back
  sim.script(kTopicPath, *portalsim::failureAnswer({.kind = "longsections"}));
  sim.clearRequests();

  for (int drag = 0; drag < 4; ++drag) dragUp(450);
  ASSERT_TRUE(h.runUntilRoadIdle());
  sim.clearRequests();
  for (int drag = 0; drag < 4; ++drag) dragUp(-450);
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(picturesOnScreen(), first);
  const std::set<std::string> requested = requestedPictures();
  EXPECT_TRUE(std::includes(requested.begin(), requested.end(), first.begin(), first.end()));
  EXPECT_EQ(sim.requestsTo(kHeadPicture).size(), 1u);
  EXPECT_TRUE(placeholders().empty());
}
