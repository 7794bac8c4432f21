/*
 * Runs the focus list (聚焦): columns from the portal, each shown under its name as a heading and in
 * one of four row layouts chosen by its style. viewDidLoad builds the table and the
 * pull-to-refresh header, asks paged_ for the first page, and reads cached columns on a side
 * thread. An answer that matches the pending request and ticket replaces the columns and is
 * written back to the cache. Cached columns are shown only while paged_ still accepts them. Taps
 * open a record's detail screen, either from the row or, for picture rows, from the cell through
 * gotoDetailWithData.
 */
#include "news/FocusViewController.h"

#include <cstdlib>

#include "api/MemFacade.h"
#include "api/SrvGetFocusListReqMsg.h"
#include "api/SrvGetFocusListRespMsg.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"
#include "news/BigPicTableViewCell.h"
#include "news/FocusTwoPictureTableViewCell.h"
#include "news/NewsItemKind.h"
#include "news/PicAndStringTableViewCell.h"
#include "news/ThreePicturesTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/AppShared.h"
#include "store/MtSqlInterFace.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kHeadingHeight = 30;
constexpr double kFooterHeight = 1;

const kits::EventProperties& analyticsProperties() {
  // Built once on first use and shared by the begin and end events, so both carry the same
  // properties.
  static const kits::EventProperties properties{{"focusList", "聚焦列表"}};
  return properties;
}

// The layouts of a column, by the integer value of its style.
enum Layout { picAndString = 0, twoPictures = 1, threePictures = 2, bigPicture = 3 };

// The style is parsed with atoi, so a non-numeric style gives 0 and falls to picAndString. An
// unknown number gives the column no rows.
int layoutOf(const SrvFeaturesData& column) { return std::atoi(column.style.c_str()); }

// The column's item at i, or none past its end.
std::shared_ptr<SrvNewsData> itemAt(const SrvFeaturesData& column, std::size_t i) {
  // Returns null past the end. A final row of pictures that is not full gets null for its missing
  // slots, and those pictures hide.
  return i < column.list.size() ? column.list[i] : nullptr;
}

template <class Cell>
std::shared_ptr<Cell> reusable(ui::TableView& table, const char* identifier) {
  auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
  // Creates a new cell when nothing was dequeued or when the dequeued cell has another type.
  return cell ? cell : std::make_shared<Cell>(ui::TableViewCellStyle::Default, identifier);
}

}  // namespace

FocusViewController::~FocusViewController() {
  // Detaches the pending request so a late answer does not call back into a destroyed controller.
  if (reqMsg_) reqMsg_->m_delegate.reset();
}

std::shared_ptr<FocusViewController> FocusViewController::self() {
  return std::static_pointer_cast<FocusViewController>(shared_from_this());
}

void FocusViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The table is created before either load, because both the answer and the cache callbacks
  // reload tableView_.
  createTableView();
  getData();
  getDataFromDB();
  // The shell posts this for the third tab; the list has nothing to do then.
  foundation::NotificationCenter::defaultCenter().addObserver(self(), AppShared::kFocusRefreshNotification,
                                                              [](const foundation::Notification&) {});
}

void FocusViewController::initNavBar() {
  // The title is a button so that tapping it can scroll the list back to its top.
  auto title = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{80, 0, 160, 44});
  title->setBackgroundColor(graphics::Color::clear());
  title->setTitle("聚焦", ui::ControlState::Normal);
  title->titleLabel()->setFont(graphics::Font::boldSystemFont(21));
  // Captured weakly so the navigation bar's button does not keep the controller alive.
  std::weak_ptr<FocusViewController> weak = self();
  title->addTarget(
      [weak](ui::Control&) {
        auto me = weak.lock();
        if (!me || !me->tableView_) return;
        // Keeps the horizontal offset and resets only the vertical one.
        me->tableView_->setContentOffset({me->tableView_->contentOffset().x, 0}, true);
      },
      ui::ControlEvent::TouchUpInside);
  navigationItem()->setTitleView(title);
}

void FocusViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, analyticsProperties());
}

void FocusViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, analyticsProperties());
}

void FocusViewController::createTableView() {
  tableView_ = std::make_shared<ui::TableView>(ui::contentFrame(true),
                                               ui::TableViewStyle::Grouped);
  tableView_->setBackgroundColor(graphics::Color::clear());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setDelegate(self());
  tableView_->setDataSource(self());
  view()->addSubview(tableView_);
  // The refresh header shares the table's frame and lies beneath it, so it shows through only when
  // the table is pulled down.
  kelpRefreshView_ = std::make_shared<KelpRefreshTableHeaderView>(tableView_->frame());
  kelpRefreshView_->setDelegate(self());
  view()->insertSubviewBelowSubview(kelpRefreshView_, tableView_.get());
  paged_.setRefreshHeader(kelpRefreshView_);
}

// ---- The list and its cache.

void FocusViewController::getData() {
  std::weak_ptr<FocusViewController> weak = self();
  // paged_ issues the ticket. The weak capture drops the request if the controller is already
  // gone.
  paged_.askFirstPage([weak](PagedList::Ticket ticket) {
    if (auto me = weak.lock()) me->send(ticket);
  });
}

void FocusViewController::send(PagedList::Ticket ticket) {
  reqMsg_ = std::make_shared<SrvGetFocusListReqMsg>();
  reqMsg_->m_delegate = self();
  // The ticket is kept so the answer can be checked with paged_.answered.
  ticket_ = ticket;
  MemFacade::shareInstance().getFocusList(reqMsg_);
}

void FocusViewController::reloadByPull() {
  // Pulling again while a load is running starts no second request.
  if (!isLoading()) getData();
}

void FocusViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                       const std::shared_ptr<SrvRespMsg>& resp) {
  auto answer = std::dynamic_pointer_cast<SrvGetFocusListRespMsg>(resp);
  // Ignores answers of another type and answers to a request that has been replaced.
  if (!answer || req != reqMsg_) return;
  reqMsg_.reset();
  const bool succeeded = answer->m_returnCode == 0;
  // paged_ decides whether this ticket's answer still counts. When it does not, the list and the
  // refresh header stay as they are.
  if (!paged_.answered(ticket_, succeeded)) return;
  // A failed answer ends the loading too: the reader can pull again.
  kelpRefreshView_->kelpRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
  if (!succeeded) {
    // Reloads without touching data_, so the columns already shown stay, and the footer section
    // can reflect the failure.
    tableView_->reloadData();
    return;
  }
  // Replaces the columns entirely, keeping only records that are SrvFeaturesData.
  data_.clear();
  for (const auto& record : answer->m_data) {
    if (auto column = std::dynamic_pointer_cast<SrvFeaturesData>(record)) data_.push_back(std::move(column));
  }
  tableView_->reloadData();
  saveDataToDB();
}

void FocusViewController::saveDataToDB() {
  MtSqlInterFace::shareInstance().enqueue(
      [columns = data_] { MtSqlInterFace::shareInstance().saveFocusData(columns); });
}

void FocusViewController::getDataFromDB() {
  std::weak_ptr<FocusViewController> weak = self();
  // The database is read off the main thread. The result returns to the main thread before it
  // touches the table.
  foundation::detachNewThread([weak] {
    auto cached = MtSqlInterFace::shareInstance().getFocusListData().value_or(Columns());
    foundation::dispatchMain([weak, cached = std::move(cached)]() mutable {
      if (auto me = weak.lock()) me->refreshByDB(std::move(cached));
    });
  });
}

void FocusViewController::refreshByDB(Columns cached) {
  // After the portal's answer the cache would only show stale columns again.
  if (!paged_.acceptsCachedPage() || cached.empty()) return;
  // The cached columns are appended after any columns already in data_.
  data_.insert(data_.end(), cached.begin(), cached.end());
  tableView_->reloadData();
}

// ---- Table.

int FocusViewController::rowsOf(const SrvFeaturesData& column) {
  // Rows per layout: 5 items give 5 rows as text or big pictures, (5 + 1) / 2 = 3 rows of two, and
  // (5 + 2) / 3 = 2 rows of three. An unknown style gives 0 rows, while its heading still shows.
  const int n = static_cast<int>(column.list.size());
  switch (layoutOf(column)) {
    case picAndString:
    case bigPicture: return n;
    case twoPictures: return (n + 1) / 2;
    case threePictures: return (n + 2) / 3;
    default: return 0;
  }
}

int FocusViewController::numberOfSectionsInTableView(ui::TableView&) {
  // One section per column, plus one trailing section for paged_'s footer when it needs one.
  return static_cast<int>(data_.size()) + (paged_.footerNeeded() ? 1 : 0);
}

int FocusViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return isFooterSection(section) ? 1 : rowsOf(*data_.at(section));
}

std::shared_ptr<ui::View> FocusViewController::viewForHeaderInSection(ui::TableView&, int section) {
  // The footer section has no heading, and heightForHeaderInSection gives it height 0 to match.
  if (isFooterSection(section)) return nullptr;
  const double w = screenWidth();
  auto heading = std::make_shared<ui::View>(graphics::Rect{0, 0, w, kHeadingHeight});
  heading->setBackgroundColor(graphics::Color::white());
  auto label = std::make_shared<ui::Label>(graphics::Rect{15, 0, w - 30, kHeadingHeight});
  label->setFont(graphics::Font::systemFont(16));
  label->setTextColor(graphics::Color::black());
  label->setText(data_.at(section)->column_name);
  heading->addSubview(label);
  return heading;
}

double FocusViewController::heightForHeaderInSection(ui::TableView&, int section) {
  return isFooterSection(section) ? 0 : kHeadingHeight;
}

double FocusViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

double FocusViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  if (isFooterSection(indexPath.section)) return paged_.footerHeight();
  const double w = screenWidth();
  switch (layoutOf(*data_.at(indexPath.section))) {
    case twoPictures: return FocusTwoPictureTableViewCell::heightFor(w);
    case threePictures: return ThreePicturesTableViewCell::heightFor(w);
    case bigPicture: return BigPicTableViewCell::heightFor(w);
    // The default covers picAndString and any unknown style. An unknown style has no rows, so its
    // height is never used.
    default: return PicAndStringTableViewCell::kHeight;
  }
}

std::shared_ptr<ui::TableViewCell> FocusViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  if (isFooterSection(indexPath.section)) return paged_.footerCell(tableView);
  const SrvFeaturesData& column = *data_.at(indexPath.section);
  const auto r = static_cast<std::size_t>(indexPath.row);
  switch (layoutOf(column)) {
    case twoPictures: {
      auto cell = reusable<FocusTwoPictureTableViewCell>(tableView, "twoPictureCell");
      // Each reused cell is given this controller again, so a picture tap reaches
      // gotoDetailWithData.
      cell->setDelegate(self());
      cell->refreshViewWithLeftData(itemAt(column, 2 * r), itemAt(column, 2 * r + 1));
      return cell;
    }
    case threePictures: {
      auto cell = reusable<ThreePicturesTableViewCell>(tableView, "focusThreePic");
      cell->setDelegate(self());
      // Row r takes three items, passed in the order 3r, 3r + 2, 3r + 1. For row 1 that is items
      // 3, 5 and 4.
      cell->refreshViewWithLeftData(itemAt(column, 3 * r), itemAt(column, 3 * r + 2), itemAt(column, 3 * r + 1));
      return cell;
    }
    case bigPicture: {
      auto cell = reusable<BigPicTableViewCell>(tableView, "bigPic");
      cell->refreshViewWithData(itemAt(column, r));
      return cell;
    }
    default: {
      auto cell = reusable<PicAndStringTableViewCell>(tableView, "picString");
      cell->refreshView(itemAt(column, r));
      return cell;
    }
  }
}

void FocusViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (isFooterSection(indexPath.section)) return;
  const SrvFeaturesData& column = *data_.at(indexPath.section);
  const int layout = layoutOf(column);
  // Rows of pictures side by side answer taps on their pictures instead.
  if (layout == twoPictures || layout == threePictures) return;
  if (auto record = itemAt(column, static_cast<std::size_t>(indexPath.row))) gotoDetailWithData(record);
}

void FocusViewController::gotoDetailWithData(std::shared_ptr<SrvNewsData> record) {
  auto stack = navigationController();
  if (!record || !stack) return;
  // The detail screen is chosen by the record's style through NewsItemKind and is pushed with the
  // bottom bar hidden.
  auto screen = NewsItemKind::screenFor(NewsItemKind::byStyle(*record), record, std::nullopt);
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(std::move(screen), true);
}

void FocusViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  // The scroll callbacks go straight to paged_, which drives the refresh header and the footer.
  paged_.scrollViewWillBeginDragging(scrollView);
}

void FocusViewController::scrollViewDidScroll(ui::ScrollView& scrollView) { paged_.scrollViewDidScroll(scrollView); }

// A drag at the list's end asks again for columns that failed.
void FocusViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  paged_.scrollViewDidEndDragging(scrollView);
}

void FocusViewController::kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView&) { reloadByPull(); }

// The refresh header asks whether a load is running so that it does not trigger a second one.
bool FocusViewController::kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView&) { return isLoading(); }

std::optional<std::chrono::system_clock::time_point> FocusViewController::kelpRefreshTableHeaderDataSourceLastUpdated(
    KelpRefreshTableHeaderView&) {
  // Without a stored time, the header gets no last-update value.
  return std::nullopt;  // now
}
