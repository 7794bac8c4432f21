/*
 * Runs the reader's own tips table. The view is its own data source and delegate and shows data_
 * in the order given. While more pages are offered, or a page has failed, paged_ supplies one
 * extra further row. Drags at the list's end pass to paged_, whose callback reaches the owner's
 * loadMore through a weak reference.
 */
#include "tips/MyDiscloseView.h"

#include "model/SrvDisCloseData.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tips/MydiscloseTableViewCell.h"
#include "widgets/SafeArray.h"

namespace {
constexpr double kFurtherRowHeight = 25;
}

// The wiring happens after make_shared because the table needs the view as a shared pointer, which
// the constructor cannot provide.
std::shared_ptr<MyDiscloseView> MyDiscloseView::initWithFrame(const graphics::Rect& frame) {
  auto view = std::make_shared<MyDiscloseView>(Passkey{}, frame);
  view->tableView_->setDataSource(view);
  view->tableView_->setDelegate(view);
  return view;
}

// The paging lives inside the view, so it never outlives it.
MyDiscloseView::MyDiscloseView(Passkey, const graphics::Rect& frame)
    : ui::View(frame), paged_({kFurtherRowHeight, kFurtherRowHeight}, [this] {
        if (auto owner = delegate_.lock()) owner->loadMore();
      }) {
  setBackgroundColor(graphics::Color::white());
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, 0, frame.width(), frame.height()});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  addSubview(tableView_);
}

void MyDiscloseView::refreshViewWithData(const std::vector<std::shared_ptr<SrvDisCloseData>>& data) {
  data_ = data;
  tableView_->reloadData();
}

int MyDiscloseView::numberOfRowsInSection(ui::TableView&, int) {
  // A failed page, the first too, says so in the further row.
  return static_cast<int>(data_.size()) + (paged_.isHaveMore() || paged_.hasFailed() ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> MyDiscloseView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
  // Rows past the last tip, which is only the further row, yield a null tip.
  auto tip = safeObjectAtIndex(data_, indexPath.row);
  if (!tip) {
    auto further = paged_.footerCell(tableView);
    // The further row stays blank while it loads; only a failure speaks.
    if (!paged_.hasFailed()) further->textLabel()->setText("");
    return further;
  }
  auto cell =
      std::dynamic_pointer_cast<MydiscloseTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  // A new cell is made when none is free for reuse.
  if (!cell) cell = std::make_shared<MydiscloseTableViewCell>(kCellIdentifier);
  cell->refreshViewWithData(tip);
  return cell;
}

double MyDiscloseView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  // Tip rows have a fixed height; only the further row takes its height from the paging helper.
  return safeObjectAtIndex(data_, indexPath.row) ? MydiscloseTableViewCell::kHeight : paged_.footerHeight();
}

void MyDiscloseView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto tip = safeObjectAtIndex(data_, indexPath.row);
  // Tapping the further row does nothing.
  if (!tip) return;
  if (auto owner = delegate_.lock()) owner->gotoDetailViewWithData(tip);
}

// A drag at the list's end is the reader's ask again for a page that failed.
void MyDiscloseView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  paged_.scrollViewWillBeginDragging(scrollView);
}

void MyDiscloseView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  paged_.scrollViewDidEndDragging(scrollView);
}
