/*
 * Shows one special topic. Loading starts a request for the topic's sections. The answer fills a
 * header (head picture and summary) and one grouped table section per column; a failed answer puts
 * up a reload button that asks again. pending_ holds the single request in flight: its delegate is
 * cleared whenever it is replaced or the screen goes, and an answer to any other request is
 * ignored. A tap greys the title of a plain row, remembered by index path so reused cells keep it,
 * then pushes the item's screen.
 */
#include "news/FeaturesViewController.h"

#include <cmath>

#include "api/MemFacade.h"
#include "api/SrvGetFeaturesReqMsg.h"
#include "api/SrvGetFeaturesRespMsg.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"
#include "news/NewsItemKind.h"
#include "news/NewsPicturesTableViewCell.h"
#include "news/NewsViewCell.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "store/MtSqlInterFace.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ReloadButton.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

// The same key and featureTitle value open the timed event in viewDidAppear and close it in
// viewWillDisappear.
constexpr const char* kAnalyticsEvent = "4";
// Section heading and footer heights, the same for every column.
constexpr double kHeadingHeight = 30;
constexpr double kFooterHeight = 1;
// Grey of a tapped title; set on the tap and again each time that row's cell is filled.
constexpr const char* kTappedTitleColor = "999999";
// The "摘要" tag covers the start of the summary's first line.
constexpr const char* kSummaryIndent = "            ";

}  // namespace

// Cuts the request in flight loose, so it no longer points back at this screen.
FeaturesViewController::~FeaturesViewController() {
  if (pending_) pending_->m_delegate.reset();
}

void FeaturesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // This title is the analytics value until an answer brings the topic's own title.
  setTitle("专题");
  setTitleText("澜屿专题");
  // Marks the topic read before its content loads.
  addReaded();
  getData();
}

void FeaturesViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, {{"featureTitle", title()}});
}

void FeaturesViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, {{"featureTitle", title()}});
}

void FeaturesViewController::addReaded() {
  auto mark = std::make_shared<SrvNewsData>();
  mark->featureId = featureId_;
  // The record has only featureId set; the in-memory list gets it only when the store reports that
  // it took it.
  if (MtSqlInterFace::shareInstance().addToReaded(mark)) MemFacade::shareInstance().addReaded(*mark);
}

void FeaturesViewController::getData() {
  // A request still in flight is cut loose first; its answer then no longer matches pending_ and
  // is dropped.
  if (pending_) pending_->m_delegate.reset();
  pending_ = std::make_shared<SrvGetFeaturesReqMsg>();
  // shared_from_this requires the screen to be owned by a shared_ptr by the time this runs.
  pending_->m_delegate = std::static_pointer_cast<FeaturesViewController>(shared_from_this());
  pending_->featuresId = featureId_;
  MemFacade::shareInstance().getFeaturesList(pending_);
}

void FeaturesViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                          const std::shared_ptr<SrvRespMsg>& resp) {
  auto topic = std::dynamic_pointer_cast<SrvGetFeaturesRespMsg>(resp);
  // Only the latest request's answer of the topic response type is handled; every other answer
  // passes untouched.
  if (!topic || req != pending_) return;
  // Cleared before the return code is checked, so the reload button's getData starts a fresh
  // request.
  pending_.reset();
  if (topic->m_returnCode != 0) {
    // A second failure while the button is up adds no second button.
    if (reloadBtn_) return;
    reloadBtn_ = makeReloadButton(80);
    reloadBtn_->addTarget(std::static_pointer_cast<FeaturesViewController>(shared_from_this()),
                          &FeaturesViewController::reloadBtnClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(reloadBtn_);
    return;
  }
  // A topic without a title keeps "专题" for the analytics.
  if (!topic->title.empty()) setTitle(topic->title);
  content_ = topic->content;
  iphone_head_pic_ = topic->iphone_head_pic;
  // Old columns and tapped marks go together, since the old topic's index paths would point at
  // other rows.
  articles_.clear();
  tapped_.clear();
  for (const auto& record : topic->m_data) {
    // Records that are not sections are skipped.
    if (auto column = std::dynamic_pointer_cast<SrvFeaturesData>(record)) articles_.push_back(std::move(column));
  }
  // createAll removes any earlier table before making its own, so a reload never stacks a second
  // table.
  createAll();
  tableView_->reloadData();
}

void FeaturesViewController::reloadBtnClick(ui::Control&) {
  // The button is dropped before asking again, so a new failure can put up a fresh one.
  reloadBtn_->removeFromSuperview();
  reloadBtn_.reset();
  getData();
}

void FeaturesViewController::createAll() {
  if (tableView_) tableView_->removeFromSuperview();
  const double w = screenWidth();
  // What stands above the columns is the table's header, so that the one
  // table scrolls it all and makes only the rows that come into view.
  auto header = std::make_shared<ui::View>();
  header->setBackgroundColor(graphics::Color::white());

  head_ = std::make_shared<ui::ImageView>(graphics::Rect{0, 0, w, 65});
  // The head picture starts in view, so scrollViewDidScroll refills it only after it has left the
  // view and come back.
  headInView_ = true;
  fillListThumbnail(head_, iphone_head_pic_);
  header->addSubview(head_);

  const std::string summary = kSummaryIndent + content_;
  const graphics::Font font = graphics::Font::systemFont(14);
  // The summary's height is measured at the label's width, w - 50, with a bounding size 100 high.
  // An empty summary still measures the twelve-space indent.
  const double h = sizeWithFontt(summary, font, {w - 50, 100}, 0).height;
  // The grey box starts at 77, 12 below the 65-high picture. It pads the label 13 on each side, 4
  // above and 16 below.
  auto summaryBox = std::make_shared<ui::View>(graphics::Rect{12, 77, w - 24, h + 20});
  summaryBox->setBackgroundColor(getColor("e3e3e3"));
  header->addSubview(summaryBox);
  auto label = std::make_shared<ui::Label>(graphics::Rect{25, 81, w - 50, h});
  label->setBackgroundColor(graphics::Color::clear());
  label->setFont(font);
  label->setNumberOfLines(0);
  label->setTextColor(getColor("4d4f5e"));
  label->setText(summary);
  header->addSubview(label);
  // The tag sits at the box's top-left, over the indent's spaces.
  auto tag = std::make_shared<ui::Label>(graphics::Rect{13, 3, 44, 19});
  tag->setBackgroundColor(getColor("2a61c1"));
  tag->setFont(graphics::Font::systemFont(15));
  tag->setTextAlignment(graphics::TextAlignment::Center);
  tag->setTextColor(graphics::Color::white());
  tag->setText("摘要");
  summaryBox->addSubview(tag);

  // Header height is the box's bottom, 77 + h + 20, plus 20 below it: h = 51.3 gives floor(168.3)
  // = 168.
  header->setFrame({0, 0, w, std::floor(h + 117)});
  createTableViewWithHeader(std::move(header));
}

void FeaturesViewController::createTableViewWithHeader(std::shared_ptr<ui::View> header) {
  const graphics::Rect page = ui::contentFrame(false);
  tableView_ = std::make_shared<ui::TableView>(page, ui::TableViewStyle::Grouped);
  tableView_->setAlwaysBounceVertical(false);
  tableView_->setTableHeaderView(std::move(header));
  auto me = std::static_pointer_cast<FeaturesViewController>(shared_from_this());
  tableView_->setDelegate(me);
  tableView_->setDataSource(me);
  view()->addSubview(tableView_);
  // A topic shorter than the screen ends at its last row, the screen white
  // below it, and does not bounce: as the page it sits on always looked.
  tableView_->layoutIfNeeded();
  const double height = tableView_->contentSize().height;
  // The table only ever shrinks: a topic taller than the page keeps the page frame and scrolls.
  if (height < page.height()) tableView_->setFrame({page.x(), page.y(), page.width(), height});
}

int FeaturesViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(articles_.size()); }

int FeaturesViewController::numberOfRowsInSection(ui::TableView&, int section) {
  // at() throws rather than reading past the end if the table asks for a section the data no
  // longer has.
  return static_cast<int>(articles_.at(section)->list.size());
}

std::string FeaturesViewController::titleForHeaderInSection(ui::TableView&, int section) {
  return articles_.at(section)->column_name;
}

double FeaturesViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeadingHeight; }

double FeaturesViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

double FeaturesViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto& item = *articles_.at(indexPath.section)->list.at(indexPath.row);
  // A gallery item's height comes from its picture layout; every other item is a fixed-height row.
  return NewsItemKind::isGallery(item) ? NewsPicturesTableViewCell::heightFor(item, screenWidth()) : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> FeaturesViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
  const auto& item = articles_.at(indexPath.section)->list.at(indexPath.row);
  if (NewsItemKind::isGallery(*item)) {
    // Separate identifiers keep gallery and plain cells in separate pools, so a new cell is made
    // only when no cell of that kind is free.
    auto cell = std::dynamic_pointer_cast<NewsPicturesTableViewCell>(tableView.dequeueReusableCellWithIdentifier("picNewsCell"));
    if (!cell) {
      cell = std::make_shared<NewsPicturesTableViewCell>(ui::TableViewCellStyle::Default, "picNewsCell");
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->refreshViewWithData(item);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<NewsViewCell>(tableView.dequeueReusableCellWithIdentifier("newsCell"));
  if (!cell) {
    cell = std::make_shared<NewsViewCell>(ui::TableViewCellStyle::Default, "newsCell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  cell->refreshViewWithData(item);
  // A tapped row keeps the grey of its tap when it comes back into view in
  // a reused cell.
  if (tapped_.contains(indexPath)) cell->titleLab()->setTextColor(getColor(kTappedTitleColor));
  return cell;
}

void FeaturesViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  // Only plain rows grey their title and are remembered; a gallery row's tap leaves no mark.
  if (auto plain = std::dynamic_pointer_cast<NewsViewCell>(tableView.cellForRowAtIndexPath(indexPath))) {
    plain->titleLab()->setTextColor(getColor(kTappedTitleColor));
    tapped_.insert(indexPath);
  }
  auto stack = navigationController();
  // Without a navigation stack the tap only greys the title.
  if (!stack) return;
  const auto& item = articles_.at(indexPath.section)->list.at(indexPath.row);
  // The screen to push is chosen by the item's style.
  auto screen = NewsItemKind::screenFor(NewsItemKind::byStyle(*item), item, std::nullopt);
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(std::move(screen), true);
}

// The head picture is filled again each time it comes back into view, as a
// row's pictures are when their row does: one that failed is asked for
// again, and one still in memory shows at once.
void FeaturesViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // The picture is in view while the scroll offset is above its bottom edge, which is 65 at the
  // top of the header.
  const bool inView = head_ && scrollView.contentOffset().y < head_->frame().maxY();
  // The picture is filled only on the change from out of view to in view, not on every scroll
  // step.
  if (inView && !headInView_) fillListThumbnail(head_, iphone_head_pic_);
  headInView_ = inView;
}
