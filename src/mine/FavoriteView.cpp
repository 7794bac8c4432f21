/*
 * Shows the device's favourite tips and news in one table, reading them from the store into data_,
 * tips first and news after. Each row picks its cell class by the record's runtime type. A
 * swipe-to-delete removes the record from the store first, then from the facade's in-memory list
 * of that kind. A tap hands the record to the detail callback the owner sets. When the store
 * yields nothing, an empty view, made on first need, is shown above the table.
 */
#include "mine/FavoriteView.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "news/NewsViewCell.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "store/MtSqlInterFace.h"
#include "tips/DisCloseTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/SafeArray.h"
#include "widgets/NoDataView.h"
#include "widgets/ScreenSize.h"

namespace {

// Drops the first entry with the id from the facade's mirror of a kind.
template <class Record>
void forget(std::vector<std::shared_ptr<Record>>& mirror, const std::string& id) {
  // Null entries are skipped, and only the first match is erased, so a duplicated id keeps its
  // later copies.
  const auto at =
      std::find_if(mirror.begin(), mirror.end(), [&](const auto& entry) { return entry && entry->m_id == id; });
  if (at != mirror.end()) mirror.erase(at);
}

}  // namespace

std::shared_ptr<FavoriteView> FavoriteView::initWithFrame(const graphics::Rect& frame) {
  // Passkey is private, so only this factory can build a view. The data source and delegate are
  // set here rather than in the constructor because they take the view's own shared pointer, which
  // exists only once make_shared has returned.
  auto view = std::make_shared<FavoriteView>(Passkey{}, frame);
  view->tableView_->setDataSource(view);
  view->tableView_->setDelegate(view);
  return view;
}

FavoriteView::FavoriteView(Passkey, const graphics::Rect& frame) : ui::View(frame) {
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, 0, frame.width(), frame.height()});
  tableView_->setBackgroundColor(graphics::Color::white());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  addSubview(tableView_);
}

void FavoriteView::getData() {
  auto& store = MtSqlInterFace::shareInstance();
  data_.clear();
  // A store call that yields nothing adds no rows, and the order is tips then news: 2 tips and 3
  // news give rows 0–1 as tips and rows 2–4 as news.
  if (auto tips = store.getFavoriteData()) data_.insert(data_.end(), tips->begin(), tips->end());
  if (auto news = store.getFavoriteNewsData()) data_.insert(data_.end(), news->begin(), news->end());
  if (!data_.empty()) {
    if (noDataView_) noDataView_->setHidden(true);
  } else {
    createNoDataView();
    noDataView_->setHidden(false);
    bringSubviewToFront(noDataView_.get());
  }
  tableView_->reloadData();
}

void FavoriteView::createNoDataView() {
  if (noDataView_) return;
  noDataView_ = makeNoDataView(ui::contentFrame(false).height(), "noFavorite", kEmptyText);
  addSubview(noDataView_);
}

int FavoriteView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(data_.size()); }

std::shared_ptr<ui::TableViewCell> FavoriteView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
  auto entry = safeObjectAtIndex(data_, indexPath.row);
  // Anything that is not a tip, a null entry included, takes the news row. The two reuse
  // identifiers keep the cell classes apart, so the casts of dequeued cells match.
  if (auto tip = std::dynamic_pointer_cast<SrvDisCloseData>(entry)) {
    auto cell =
        std::dynamic_pointer_cast<DisCloseTableViewCell>(tableView.dequeueReusableCellWithIdentifier("disCloseCell"));
    if (!cell) cell = std::make_shared<DisCloseTableViewCell>(ui::TableViewCellStyle::Default, "disCloseCell");
    cell->refreshViewWithData(tip);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<NewsViewCell>(tableView.dequeueReusableCellWithIdentifier("newSCell"));
  if (!cell) cell = std::make_shared<NewsViewCell>(ui::TableViewCellStyle::Default, "newSCell");
  cell->refreshViewWithData(std::dynamic_pointer_cast<SrvNewsData>(entry));
  return cell;
}

void FavoriteView::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                      const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  auto entry = safeObjectAtIndex(data_, indexPath.row);
  if (!entry) return;
  auto& store = MtSqlInterFace::shareInstance();
  auto& facade = MemFacade::shareInstance();
  const bool isTip = std::dynamic_pointer_cast<SrvDisCloseData>(entry) != nullptr;
  // A failed delete keeps the row: the store still holds it.
  if (!(isTip ? store.removeFavoriteData(entry) : store.removeFavoriteNewsData(entry))) {
    tableView.reloadData();
    return;
  }
  if (isTip) {
    // The facade's copy is dropped only after the store has succeeded, so memory never loses a
    // record the store still holds.
    forget(facade.favoritedArr, entry->m_id);
  } else {
    forget(facade.favoritedNewsArr, entry->m_id);
  }
  // The local list drops the row too, so the table reloads without reading the store again.
  data_.erase(data_.begin() + indexPath.row);
  tableView.reloadData();
}

void FavoriteView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  auto entry = safeObjectAtIndex(data_, indexPath.row);
  // With no callback set, a tap only clears the selection.
  if (entry && gotoDetailView_) gotoDetailView_(entry);
}
