/*
 * Displays sections of rows from a data source as a vertically scrolling list and reuses row cells
 * by identifier. reloadData only discards cells and section views and marks the geometry stale.
 * The next layoutSubviews asks for counts and heights, stacks the table header, section headers,
 * rows, footers and table footer into sections_, and measures estimated rows as they come near
 * view. It then places cells and section title views for what shows. A tap selects a row, and a
 * leftward swipe on an editable row offers a delete button that asks the data source to commit the
 * deletion.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

using graphics::Color;
using graphics::Point;
using graphics::Rect;

namespace ui {

namespace {

constexpr double kPlainTitleHeight = 22;
constexpr double kGroupedTitleHeight = 38;
constexpr double kGroupedGap = 18;
constexpr double kTitleMargin = 15;
// Beyond this a data source that reloads at every answer waits for the next pass.
constexpr int kMaxReloadsPerLayout = 4;

// The look the phone gives a section title.
std::shared_ptr<View> titleView(const std::string& title, TableViewStyle style) {
  // Plain titles get a filled background and a bold 17-point label; grouped titles are clear with
  // a 14-point label. The label resizes with the view, so sizing the view once is enough.
  auto view = std::make_shared<View>();
  view->setBackgroundColor(style == TableViewStyle::Plain ? Color::fromHex("f7f7f7") : Color::clear());
  auto label = std::make_shared<Label>();
  label->setText(title);
  label->setFont(style == TableViewStyle::Plain ? graphics::Font::boldSystemFont(17) : graphics::Font::systemFont(14));
  label->setTextColor(style == TableViewStyle::Plain ? Color::black() : Color::fromHex("6d6d72"));
  label->setBackgroundColor(Color::clear());
  label->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  view->addSubview(label);
  return view;
}

}  // namespace

// Section header and footer heights start at the style's title height: 22 points for plain and 38
// for grouped.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? kPlainTitleHeight : kGroupedTitleHeight),
      sectionFooterHeight_(style == TableViewStyle::Plain ? kPlainTitleHeight : kGroupedTitleHeight),
      separatorColor_(Color::fromHex("c8c7cc")),
      tap_(std::make_shared<TapGestureRecognizer>()),
      swipe_(std::make_shared<PanGestureRecognizer>()) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Plain ? Color::white() : Color::fromHex("efeff4"));
  // Taps that end on a cell's own controls stay theirs.
  tap_->setCancelsTouchesInView(false);
  tap_->addTarget([this](GestureRecognizer&) { handleTap(); });
  swipe_->addTarget([this](GestureRecognizer&) { handleSwipe(); });
  addGestureRecognizer(tap_);
  addGestureRecognizer(swipe_);
}

TableView::~TableView() = default;

// A new data source always reloads, even before the first layout. The other setters reload only
// once geometry exists, because computeGeometry reads their values anyway.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  tableDelegate_ = delegate;
  ScrollView::setDelegate(std::move(delegate));
  if (loaded_) reloadData();
}

void TableView::setRowHeight(double height) {
  rowHeight_ = height;
  if (loaded_) reloadData();
}

void TableView::setEstimatedRowHeight(double height) {
  // Negative, NaN and infinite values all become 0, and 0 turns estimation off, so every row
  // height is then asked for up front.
  estimatedRowHeight_ = std::isfinite(height) ? std::max(0.0, height) : 0;
  if (loaded_) reloadData();
}

void TableView::setSectionHeaderHeight(double height) {
  sectionHeaderHeight_ = height;
  if (loaded_) reloadData();
}

void TableView::setSectionFooterHeight(double height) {
  sectionFooterHeight_ = height;
  if (loaded_) reloadData();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
  separatorStyle_ = style;
  setNeedsLayout();
}

void TableView::setSeparatorColor(Color color) {
  separatorColor_ = color;
  setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  // Content below the header moves by the header's height at once. The header view itself is sized
  // in placeTableViews on the next layout.
  if (loaded_) positionRows();
  setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
  if (loaded_) positionRows();
  setNeedsLayout();
}

// Cells come back last in, first out, and are reset with prepareForReuse. Null means the caller
// must build a new cell.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = reusable_.find(identifier);
  if (it == reusable_.end() || it->second.empty()) return nullptr;
  auto cell = std::move(it->second.back());
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
  // A cell that is put away can no longer be the one showing a delete button.
  if (editingCell_.lock() == cell) editingCell_.reset();
  cell->removeFromSuperview();
  // Cells without a reuse identifier are dropped instead of pooled.
  if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

// Nothing is asked of the data source here. loaded_ set to false makes the next layoutSubviews
// rebuild everything, and the increased reloads_ lets tileRows notice a reload that happens while
// it is asking for cells.
void TableView::reloadData() {
  hideDeleteConfirmation();
  for (auto& [path, cell] : visible_) recycle(cell);
  visible_.clear();
  for (auto* views : {&headerViews_, &footerViews_}) {
    for (auto& [section, view] : *views) view->removeFromSuperview();
    views->clear();
  }
  selected_.reset();
  loaded_ = false;
  ++reloads_;
  setNeedsLayout();
}

double TableView::headerHeightFor(int section, const std::string& title) {
  // A negative answer, or no delegate, means the default applies. Grouped sections keep a
  // kGroupedGap even without a title; plain sections without a title get no header at all.
  const double asked = tableDelegate() ? tableDelegate()->heightForHeaderInSection(*this, section) : -1;
  if (asked >= 0) return asked;
  if (style_ == TableViewStyle::Grouped) return title.empty() ? kGroupedGap : sectionHeaderHeight_;
  return title.empty() ? 0 : sectionHeaderHeight_;
}

double TableView::footerHeightFor(int section, const std::string& title) {
  const double asked = tableDelegate() ? tableDelegate()->heightForFooterInSection(*this, section) : -1;
  if (asked >= 0) return asked;
  if (style_ == TableViewStyle::Grouped) return title.empty() ? kGroupedGap : sectionFooterHeight_;
  return title.empty() ? 0 : sectionFooterHeight_;
}

double TableView::askedRowHeight(const IndexPath& path) {
  auto delegate = tableDelegate();
  const double asked = delegate ? delegate->heightForRowAtIndexPath(*this, path) : -1;
  // Negative, NaN or infinite answers from the delegate fall back to rowHeight_.
  return asked >= 0 && std::isfinite(asked) ? asked : rowHeight_;
}

// With estimation on, every row starts at estimatedRowHeight_ and unmeasured_ points at the first
// row. Otherwise each row height is asked for now, and unmeasured_ is set past the last section so
// measureRows has nothing to do. Negative section or row counts count as 0.
void TableView::computeGeometry() {
  loaded_ = true;
  sections_.clear();
  auto source = dataSource();
  const bool estimated = estimatedRowHeight_ > 0;
  const int count = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
  for (int s = 0; s < count; ++s) {
    Section section;
    section.headerHeight = headerHeightFor(s, source->titleForHeaderInSection(*this, s));
    const int rows = std::max(0, source->numberOfRowsInSection(*this, s));
    section.rowTops.resize(rows);
    section.rowHeights.reserve(rows);
    for (int r = 0; r < rows; ++r) section.rowHeights.push_back(estimated ? estimatedRowHeight_ : askedRowHeight({s, r}));
    section.footerHeight = footerHeightFor(s, source->titleForFooterInSection(*this, s));
    sections_.push_back(std::move(section));
  }
  unmeasured_ = estimated ? IndexPath{0, 0} : IndexPath{count, 0};
  // The content size waits for the rows near what shows to be measured:
  // estimated rows above the offset would otherwise end the content short
  // of it and pull the offset back.
  placeRows();
}

void TableView::positionRows() {
  placeRows();
  fitContentSize();
}

void TableView::fitContentSize() { setContentSize({bounds().width(), contentHeight_}); }

void TableView::placeRows() {
  // Stacks downwards, starting below the table header view. For example, a 100-point header view,
  // a 22-point section header and two 44-point rows give a section top of 100, row tops of 122 and
  // 166, and a section bottom of 210 plus the footer.
  double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  for (Section& section : sections_) {
    section.top = y;
    y += section.headerHeight;
    for (std::size_t r = 0; r < section.rowHeights.size(); ++r) {
      section.rowTops[r] = y;
      y += section.rowHeights[r];
    }
    y += section.footerHeight;
    section.bottom = y;
  }
  if (tableFooterView_) y += tableFooterView_->frame().height();
  contentHeight_ = y;
}

// Walks unmeasured_ forward, replacing estimated heights with asked ones, until it has passed last
// and reached a row whose real top is at or below bottom. The rows are stacked again once at the
// end.
void TableView::measureRows(double bottom, IndexPath last) {
  // Every row below one whose height changed moves by the change.
  double moved = 0;
  bool measured = false;
  while (unmeasured_.section < numberOfSections()) {
    Section& section = sections_[unmeasured_.section];
    const int r = unmeasured_.row;
    // Past a section's last row, the walk moves on to the first row of the next section.
    if (r >= static_cast<int>(section.rowHeights.size())) {
      unmeasured_ = {unmeasured_.section + 1, 0};
      continue;
    }
    if (last < unmeasured_ && section.rowTops[r] + moved >= bottom) break;
    const double height = askedRowHeight(unmeasured_);
    // rowTops still hold the estimated positions inside the loop, so moved carries the running
    // difference. A first row estimated at 44 and measured at 60 puts the next row's real top 16
    // points below its stored top.
    moved += height - section.rowHeights[r];
    section.rowHeights[r] = height;
    ++unmeasured_.row;
    measured = true;
  }
  if (measured) positionRows();
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[section].rowTops.size());
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) {
  if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) return {};
  // Measuring up to the requested row first means its rect, and every rect above it, uses real
  // heights. A bottom of 0 stops the walk right after that row.
  if (unmeasured_ <= path) measureRows(0, path);
  return rowRect(path);
}

Rect TableView::rowRect(const IndexPath& path) const {
  const Section& s = sections_[path.section];
  return {0, s.rowTops[path.row], bounds().width(), s.rowHeights[path.row]};
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return {};
  return {0, sections_[section].top, bounds().width(), sections_[section].headerHeight};
}

Rect TableView::rectForFooterInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return {};
  const Section& s = sections_[section];
  return {0, s.bottom - s.footerHeight, bounds().width(), s.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& section = sections_[s];
    if (point.y < section.top || point.y >= section.bottom) continue;
    // upper_bound finds the first row starting below the point, so the row before it is the
    // candidate. A point in the section header gives begin() and so no row; a point in the footer
    // fails the height check.
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
    if (it == section.rowTops.begin()) return std::nullopt;
    const int row = static_cast<int>(it - section.rowTops.begin()) - 1;
    if (point.y < section.rowTops[row] + section.rowHeights[row]) return IndexPath{s, row};
    return std::nullopt;
  }
  return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) const {
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (auto& [path, cell] : visible_) cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (auto& [path, cell] : visible_) paths.push_back(path);
  return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (auto& [path, shown] : visible_)
    if (shown.get() == &cell) return path;
  return std::nullopt;
}

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated) {
  // Only one row stays selected, because the previous one is deselected first. The selection is
  // kept even when the row has no cell in view, and tileRows applies it when the cell appears.
  if (selected_ && *selected_ != path) deselectRowAtIndexPath(*selected_, animated);
  selected_ = path;
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
  if (selected_ == path) selected_.reset();
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(false, animated);
}

// Reaches one screen height past the lower of the bounds and shownBounds, so rows just below view
// are measured before they scroll in.
double TableView::bottomAhead() const { return bounds().unionWith(shownBounds()).maxY() + bounds().height(); }

void TableView::layoutSubviews() {
  // A data source may reload from inside its answer (a page it already
  // holds); the rows in view are then asked for again in this same pass.
  for (int pass = 0; pass < kMaxReloadsPerLayout && !loaded_; ++pass) {
    // Each pass rebuilds the geometry and asks for the rows in view. If the data source reloads
    // during a pass, loaded_ is false again and another pass runs, up to kMaxReloadsPerLayout
    // passes.
    computeGeometry();
    measureRows(bottomAhead());
    fitContentSize();
    placeTableViews();
    tileRows(bounds().unionWith(shownBounds()));
  }
  // Runs after a fresh pass as well, so rows measured or fetched above are placed against the
  // final content size. Section views are tiled only here.
  if (loaded_) {
    measureRows(bottomAhead());
    // Rows are as wide as the table, so a table never scrolls sideways.
    fitContentSize();
    placeTableViews();
    tileRows(bounds().unionWith(shownBounds()));
    tileSectionViews(bounds());
  }
  ScrollView::layoutSubviews();
}

void TableView::placeTableViews() {
  const double width = bounds().width();
  if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
  if (tableFooterView_) {
    // With no sections, the footer goes directly under the header view, or at 0 when there is no
    // header view.
    const double top = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0)
                                         : sections_.back().bottom;
    tableFooterView_->setFrame({0, top, width, tableFooterView_->frame().height()});
  }
}

void TableView::tileRows(const Rect& visible) {
  std::vector<IndexPath> wanted;
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& section = sections_[s];
    if (section.bottom <= visible.minY() || section.top >= visible.maxY()) continue;
    // Stepping back one row from the first row top past minY finds the row that straddles the top
    // edge.
    auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), visible.minY());
    int row = first == section.rowTops.begin() ? 0 : static_cast<int>(first - section.rowTops.begin()) - 1;
    // Rows of zero height never get a cell.
    for (; row < static_cast<int>(section.rowTops.size()) && section.rowTops[row] < visible.maxY(); ++row)
      if (section.rowTops[row] + section.rowHeights[row] > visible.minY() && section.rowHeights[row] > 0)
        wanted.push_back({s, row});
  }
  // wanted is built in ascending section, then row order, which binary_search relies on. Cells for
  // rows no longer wanted go back to the pool.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
      ++it;
      continue;
    }
    recycle(it->second);
    it = visible_.erase(it);
  }
  const bool lines = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine;
  // A reload from inside the data source's cellForRowAtIndexPath increases reloads_ and clears
  // visible_. Comparing against this snapshot stops the loop before it works on stale rows.
  const std::uint64_t generation = reloads_;
  for (const IndexPath& path : wanted) {
    auto shown = visible_.find(path);
    std::shared_ptr<TableViewCell> cell = shown == visible_.end() ? nullptr : shown->second;
    if (!cell) {
      auto source = dataSource();
      // Without a data source, the remaining wanted rows stay without cells.
      if (!source) return;
      cell = source->cellForRowAtIndexPath(*this, path);
      // Reloaded meanwhile: the next pass asks for every row in view again.
      if (reloads_ != generation) {
        if (cell) recycle(cell);
        return;
      }
      if (!cell) continue;
      // A data source that hands out one cell for two rows moves it.
      std::erase_if(visible_, [&](auto& entry) { return entry.second == cell; });
      visible_[path] = cell;
      // Applies any selection made while the row was out of view.
      cell->setSelected(selected_ == path);
      // Index 0 keeps cells beneath the section views and the other subviews.
      insertSubviewAtIndex(cell, 0);
      cell->setFrame(rowRect(path));
      cell->setSeparator(lines, separatorColor_, style_ == TableViewStyle::Plain ? 15 : 0);
      if (auto delegate = tableDelegate()) delegate->willDisplayCell(*this, *cell, path);
      continue;
    }
    // Cells already shown are only given a new frame and separator, since measuring may have moved
    // them.
    cell->setFrame(rowRect(path));
    cell->setSeparator(lines, separatorColor_, style_ == TableViewStyle::Plain ? 15 : 0);
  }
}

std::shared_ptr<View> TableView::sectionView(int section, bool header) {
  auto& cache = header ? headerViews_ : footerViews_;
  // Views stay cached until their section leaves view or the table reloads.
  if (auto it = cache.find(section); it != cache.end()) return it->second;
  std::shared_ptr<View> view;
  if (auto delegate = tableDelegate())
    view = header ? delegate->viewForHeaderInSection(*this, section) : delegate->viewForFooterInSection(*this, section);
  if (!view) {
    auto source = dataSource();
    const std::string title = !source ? std::string()
                              : header ? source->titleForHeaderInSection(*this, section)
                                       : source->titleForFooterInSection(*this, section);
    // An empty title with no delegate view yields nothing and caches nothing, so the lookup
    // repeats on later layouts.
    if (title.empty()) return nullptr;
    view = titleView(title, style_);
    // The title view takes the section's header or footer height, and its label is inset by
    // kTitleMargin.
    view->setFrame({0, 0, bounds().width(), header ? sections_[section].headerHeight : sections_[section].footerHeight});
    view->subviews().front()->setFrame(view->bounds().inset({0, kTitleMargin, 0, kTitleMargin}));
  }
  cache[section] = view;
  addSubview(view);
  return view;
}

void TableView::tileSectionViews(const Rect& visible) {
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& section = sections_[s];
    const bool shows = section.bottom > visible.minY() && section.top < visible.maxY();
    for (bool header : {true, false}) {
      auto& cache = header ? headerViews_ : footerViews_;
      const double height = header ? section.headerHeight : section.footerHeight;
      // Sections out of view, and headers or footers of zero height, lose their cached views,
      // which are rebuilt when needed again.
      if (!shows || height <= 0) {
        if (auto it = cache.find(s); it != cache.end()) {
          it->second->removeFromSuperview();
          cache.erase(it);
        }
        continue;
      }
      auto view = sectionView(s, header);
      if (!view) continue;
      Rect frame = header ? rectForHeaderInSection(s) : rectForFooterInSection(s);
      if (header && style_ == TableViewStyle::Plain) {
        // The header stays at the top while its section's rows pass under it.
        const double top = visible.minY() + contentInset().top;
        // Example: section top 100, bottom 400, no footer, 22-point header, zero inset. At a
        // visible top of 250 the header sits at 250; at 390 it is held at 378, so the end of the
        // section pushes it up; above 100 it stays at 100. std::max keeps the upper limit from
        // falling below the lower one when a section is shorter than its header.
        frame.origin.y = std::clamp(top, section.top, std::max(section.top, section.bottom - section.footerHeight - height));
      }
      view->setFrame(frame);
      // Brought to the front so that rows passing under a pinned header stay behind it.
      bringSubviewToFront(view.get());
    }
  }
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer != swipe_.get()) return ScrollView::gestureRecognizerShouldBegin(recognizer);
  const Point t = swipe_->translationInView(this);
  // Mostly vertical pans are left to scrolling.
  if (std::abs(t.x) <= std::abs(t.y)) return false;
  // A swipe back to the right only puts a shown delete button away.
  if (t.x > 0) return editingCell_.lock() != nullptr;
  auto path = indexPathForRowAtPoint(swipe_->locationInView(this));
  auto source = dataSource();
  // Leftward swipes begin only over a row that the data source lets be edited.
  return path && source && source->canEditRowAtIndexPath(*this, *path);
}

void TableView::handleSwipe() {
  // Keeps the table alive while the delegate and data source callbacks run.
  auto keep = weak_from_this().lock();
  if (swipe_->state() != GestureState::Ended) return;
  const Point t = swipe_->translationInView(this);
  // Any delete button already shown is put away first, so at most one shows at a time.
  hideDeleteConfirmation();
  if (t.x > -kSwipeDistance) return;
  // Subtracting the translation gives the point where the swipe started, and that point picks the
  // row.
  auto path = indexPathForRowAtPoint({swipe_->locationInView(this).x - t.x, swipe_->locationInView(this).y - t.y});
  auto cell = path ? cellForRowAtIndexPath(*path) : nullptr;
  if (!cell) return;
  auto delegate = tableDelegate();
  // Without a delegate, the fixed default title is used.
  const std::string title =
      delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, *path) : std::string("删除");
  std::weak_ptr<TableViewCell> weakCell = cell;
  std::weak_ptr<View> weakSelf = weak_from_this();
  cell->showDeleteConfirmation(title, [this, weakCell, weakSelf] {
    auto self = weakSelf.lock();
    auto shown = weakCell.lock();
    if (!self || !shown) return;
    // The row is looked up when the button is pressed, since rows may have moved after the swipe.
    // A cell no longer in view gives no row, and nothing is committed.
    auto row = indexPathForCell(*shown);
    hideDeleteConfirmation();
    if (auto source = dataSource(); source && row)
      source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *row);
  });
  editingCell_ = cell;
}

void TableView::hideDeleteConfirmation() {
  if (auto cell = editingCell_.lock()) cell->hideDeleteConfirmation();
  editingCell_.reset();
}

void TableView::contentOffsetChanged() {
  // Only user drags put the delete button away; offset changes made from code leave it in place.
  if (isDragging()) hideDeleteConfirmation();
}

void TableView::handleTap() {
  auto keep = weak_from_this().lock();
  if (tap_->state() != kGestureRecognized) return;
  // A tap beside a shown delete button only puts it away.
  if (editingCell_.lock()) return hideDeleteConfirmation();
  auto path = indexPathForRowAtPoint(tap_->locationInView(this));
  if (!path) return;
  // The row is selected before the delegate is told, so the delegate sees it as already selected.
  selectRowAtIndexPath(*path, false);
  if (auto delegate = tableDelegate()) delegate->didSelectRowAtIndexPath(*this, *path);
}

}  // namespace ui
