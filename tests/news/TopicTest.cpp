#include <gtest/gtest.h>

#include <cmath>

#include "api/MemFacade.h"
#include "model/SrvFeaturesData.h"
#include "news/FeaturesViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsPicturesTableViewCell.h"
#include "news/NewsTab.h"
#include "news/NewsViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewFinder.h"
#include "widgets/ColorExtend.h"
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
  ui::TableView& table() const { return *topic->tableView(); }
  // The one page the topic scrolls, the summary box marked "摘要" on it, and
  // the button a failed answer leaves on the screen.
  std::shared_ptr<ui::ScrollView> page() const {
    return std::dynamic_pointer_cast<ui::ScrollView>(ui::ViewFinder(false).byPath("ScrollView", topic->view().get()));
  }
  std::shared_ptr<ui::View> summaryBox() const {
    auto mark = ui::ViewFinder(false).byText("摘要", topic->view().get());
    return mark ? mark->superview()->shared_from_this() : nullptr;
  }
  std::shared_ptr<ui::Button> reloadButton() const {
    return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).byPath("Button", topic->view().get()));
  }
  std::shared_ptr<ui::TableViewCell> tapRow(const ui::IndexPath& path) {
    page()->setContentOffset({0, table().frame().y() + table().rectForRowAtIndexPath(path).y()});
    page()->layoutIfNeeded();
    table().layoutIfNeeded();
    auto cell = table().cellForRowAtIndexPath(path);
    EXPECT_TRUE(h.tap(cell));
    return cell;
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
    EXPECT_EQ(table().frame().y(), std::floor(sh + 117));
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
    EXPECT_DOUBLE_EQ(table().frame().height(), height);
    EXPECT_DOUBLE_EQ(page()->contentSize().height, height + table().frame().y());
    if (!c.rows.empty()) EXPECT_TRUE(h.findText("代表声音"));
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
  EXPECT_EQ(table().frame().height(), 0);
}
