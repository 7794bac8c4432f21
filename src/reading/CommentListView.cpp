/*
 * Shows comments in a plain table that the view itself feeds and handles. Row 0 is the title cell,
 * rows 1 to n are the comments, and row n + 1 is the paging footer that PagedList draws. The owner
 * pushes each list through refreshViewWithData. PagedList calls loadMore on the owner when the
 * footer wants a page, and it takes the forwarded drag events. Row heights come from the same
 * framesFor functions the cells lay out with.
 */
#include "reading/CommentListView.h"

#include "model/SrvCommentData.h"
#include "reading/CommentCell.h"
#include "reading/CommentTitleTableViewCell.h"
#include "widgets/ScreenSize.h"

std::shared_ptr<CommentListView> CommentListView::initWithFrame(const graphics::Rect& frame) {
  // Wired only after construction, since a constructor cannot yet hand out a shared pointer to the
  // view.
  auto view = std::make_shared<CommentListView>(Passkey{}, frame);
  view->tableView_->setDataSource(view);
  view->tableView_->setDelegate(view);
  return view;
}

// The paging lives inside the view, so it never outlives it.
CommentListView::CommentListView(Passkey, const graphics::Rect& frame)
    : ui::View(frame), paged_({kFooterHeight, kFooterHeight}, [this] {
        // With no owner left, the footer's ask goes nowhere.
        if (auto owner = delegate()) owner->loadMore();
      }) {
  setBackgroundColor(graphics::Color::white());
  tableView_ = std::make_shared<ui::TableView>(frame, ui::TableViewStyle::Plain);
  // No separator lines under the last row.
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  // A row's height is its comment's text laid out: rows are measured as
  // the reader nears them, taking an empty comment's height until then.
  tableView_->setEstimatedRowHeight(CommentCell::kEmptyTextHeight);
  addSubview(tableView_);
}

void CommentListView::refreshViewWithData(const Comments& data) {
  data_ = data;
  tableView_->reloadData();
}

// One title row and one footer row surround the comments: 3 comments give 5 rows, with 0 the
// title, 1 to 3 the comments and 4 the footer.
int CommentListView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(data_.size()) + 2; }

std::shared_ptr<ui::TableViewCell> CommentListView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
  if (indexPath.row == 0) {
    auto cell = std::dynamic_pointer_cast<CommentTitleTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kTitleCellIdentifier));
    if (!cell) {
      cell = std::make_shared<CommentTitleTableViewCell>(ui::TableViewCellStyle::Default, kTitleCellIdentifier);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->refreshViewWithTitle(titleLab_, source_);
    return cell;
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Only the last row, n + 1, is past the comments.
  if (row > data_.size()) return paged_.footerCell(tableView);
  auto cell =
      std::dynamic_pointer_cast<CommentCell>(tableView.dequeueReusableCellWithIdentifier(kCommentCellIdentifier));
  if (!cell) {
    cell = std::make_shared<CommentCell>(ui::TableViewCellStyle::Default, kCommentCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  // Set on every use of a cell, since a newly made CommentCell shows its article label.
  cell->articleLab()->setHidden(true);
  // Row 1 shows data_[0].
  cell->refreshView(data_[row - 1]);
  return cell;
}

double CommentListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  const double w = screenWidth();
  if (indexPath.row == 0) return CommentTitleTableViewCell::framesFor(titleLab_, w).height;
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row > data_.size()) return paged_.footerHeight();
  const auto& comment = data_[row - 1];
  // A null entry takes the empty-comment height.
  return comment ? CommentCell::heightFor(*comment, w) : CommentCell::kEmptyTextHeight;
}

double CommentListView::heightForHeaderInSection(ui::TableView&, int) { return 0; }
double CommentListView::heightForFooterInSection(ui::TableView&, int) { return 0; }

void CommentListView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Rows have no selection action, so a selection is undone at once.
  tableView.deselectRowAtIndexPath(indexPath, true);
}

// A drag at the list's end is the reader's ask again for a page that failed.
void CommentListView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  paged_.scrollViewWillBeginDragging(scrollView);
}

void CommentListView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  paged_.scrollViewDidEndDragging(scrollView);
}
