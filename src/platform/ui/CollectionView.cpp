/*
 * Places a data source's items in a grid of equal cells, section after section, and keeps cells
 * only for items in view. computeLayout asks the data source for counts and stores every item's
 * frame, and layoutSubviews reruns it after reloadData or a width change. It then returns cells
 * that left the shown area to per-identifier pools and asks the data source for cells that came
 * in. Dequeuing serves from those pools before calling a registered factory. Selection is an
 * ordered list of index paths, changed by a tap recognizer whose handler consults the delegate.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TapGestureRecognizer.h"

using graphics::Rect;

namespace ui {

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), layout_(layout), tap_(std::make_shared<TapGestureRecognizer>()) {
  // Taps that end on a cell's own controls stay theirs.
  tap_->setCancelsTouchesInView(false);
  tap_->addTarget([this](GestureRecognizer&) { handleTap(); });
  addGestureRecognizer(tap_);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  // Kept here under its own type so taps reach the collection callbacks, and passed on as the
  // scroll delegate too.
  collectionDelegate_ = delegate;
  ScrollView::setDelegate(std::move(delegate));
}

void CollectionView::registerClass(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                           const IndexPath&) {
  if (auto it = reusable_.find(identifier); it != reusable_.end() && !it->second.empty()) {
    // Taken from the back of the pool; prepareForReuse runs before the data source configures it
    // again.
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto factory = factories_.find(identifier);
  // An unknown identifier or empty factory yields null, which layoutSubviews skips.
  if (factory == factories_.end() || !factory->second) return nullptr;
  auto cell = factory->second();
  // The identifier is stamped on so the cell later returns to the right pool.
  if (cell) cell->reuseIdentifier_ = identifier;
  return cell;
}

void CollectionView::reloadData() {
  for (auto& [path, cell] : visible_) {
    cell->removeFromSuperview();
    // Cells go back to their pools rather than being dropped, so the next pass reuses them.
    reusable_[cell->reuseIdentifier()].push_back(cell);
  }
  visible_.clear();
  // Selection is cleared because the same paths may name different items after the reload.
  selected_.clear();
  // Forces computeLayout on the next layout pass.
  loaded_ = false;
  setNeedsLayout();
}

void CollectionView::computeLayout() {
  loaded_ = true;
  laidOutWidth_ = bounds().width();
  frames_.clear();
  auto source = dataSource_.lock();
  const int sections = source ? std::max(0, source->numberOfSectionsInCollectionView(*this)) : 0;
  const auto& l = layout_;
  const double room = laidOutWidth_ - l.sectionInset.left - l.sectionInset.right;
  const double item = l.itemSize.width;
  // Room 300, item 90, spacing 10 give floor(310 / 100) = 3 per line; an item width of zero or
  // less puts one item on each line.
  const int perLine =
      item > 0 ? std::max(1, static_cast<int>(std::floor((room + l.minimumInteritemSpacing) / (item + l.minimumInteritemSpacing))))
               : 1;
  // The room a full line leaves over goes into the gaps between its items.
  const double gap = perLine > 1 ? (room - perLine * item) / (perLine - 1) : 0;
  double y = 0;
  for (int s = 0; s < sections; ++s) {
    const int items = std::max(0, source->numberOfItemsInSection(*this, s));
    std::vector<Rect> frames;
    frames.reserve(items);
    y += l.sectionInset.top;
    for (int i = 0; i < items; ++i) {
      // Items fill lines left to right, then top to bottom.
      const int column = i % perLine, line = i / perLine;
      frames.push_back({l.sectionInset.left + column * (item + gap), y + line * (l.itemSize.height + l.minimumLineSpacing),
                        item, l.itemSize.height});
    }
    // Ceiling division: 7 items at 3 per line make 3 lines.
    const int lines = (items + perLine - 1) / perLine;
    // Line spacing goes only between lines, so an empty section adds just its top and bottom
    // insets.
    if (lines > 0) y += lines * l.itemSize.height + (lines - 1) * l.minimumLineSpacing;
    y += l.sectionInset.bottom;
    frames_.push_back(std::move(frames));
  }
  // The content is as wide as the bounds, so the grid scrolls only vertically.
  setContentSize({laidOutWidth_, y});
}

int CollectionView::numberOfItemsInSection(int section) const {
  if (section < 0 || section >= static_cast<int>(frames_.size())) return 0;
  return static_cast<int>(frames_[section].size());
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& path) const {
  if (path.row < 0 || path.row >= numberOfItemsInSection(path.section)) return {};
  return frames_[path.section][path.row];
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path) const {
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> cells;
  for (auto& [path, cell] : visible_) cells.push_back(cell);
  return cells;
}

void CollectionView::layoutIfStale() {
  if (!loaded_ || laidOutWidth_ != bounds().width()) computeLayout();
}

bool CollectionView::isSelected(const IndexPath& path) const {
  return std::find(selected_.begin(), selected_.end(), path) != selected_.end();
}

void CollectionView::layoutSubviews() {
  layoutIfStale();
  const Rect shown = bounds().unionWith(shownBounds());
  std::vector<IndexPath> wanted;
  for (int s = 0; s < static_cast<int>(frames_.size()); ++s)
    for (int i = 0; i < static_cast<int>(frames_[s].size()); ++i)
      if (frames_[s][i].intersects(shown)) wanted.push_back({s, i});
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
      it->second->setFrame(frameForItemAtIndexPath(it->first));
      ++it;
      continue;
    }
    // Cells that left the shown area go back to their identifier's pool.
    it->second->removeFromSuperview();
    reusable_[it->second->reuseIdentifier()].push_back(it->second);
    it = visible_.erase(it);
  }
  auto source = dataSource_.lock();
  for (const IndexPath& path : wanted) {
    // Paths that already have a cell keep it, and nothing new is asked for without a data source.
    if (visible_.count(path) || !source) continue;
    auto cell = source->cellForItemAtIndexPath(*this, path);
    if (!cell) continue;
    visible_[path] = cell;
    // Selection is set from selected_ because a reused cell may still carry another item's state.
    cell->setSelected(isSelected(path));
    cell->setFrame(frameForItemAtIndexPath(path));
    // Inserted at the bottom, below the scroll view's other subviews.
    insertSubviewAtIndex(cell, 0);
  }
  ScrollView::layoutSubviews();
}

void CollectionView::selectItemAtIndexPath(const IndexPath& path) {
  // Iterates a copy because deselectItemAtIndexPath erases from selected_ during the loop.
  if (!multipleSelection_)
    for (const IndexPath& other : std::vector<IndexPath>(selected_))
      if (other != path) deselectItemAtIndexPath(other);
  // Keeps each path at most once.
  if (!isSelected(path)) selected_.push_back(path);
  if (auto cell = cellForItemAtIndexPath(path)) cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path) {
  std::erase(selected_, path);
  if (auto cell = cellForItemAtIndexPath(path)) cell->setSelected(false);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition, bool animated) {
  layoutIfStale();
  if (path.row < 0 || path.row >= numberOfItemsInSection(path.section)) return;
  const graphics::Point lowest = minimumContentOffset(), highest = maximumContentOffset();
  // An item at y 500 with a highest offset of 320 scrolls only to 320; the max keeps the range
  // valid when the content is shorter than the view.
  const double top = std::clamp(frameForItemAtIndexPath(path).y(), lowest.y, std::max(lowest.y, highest.y));
  setContentOffset({contentOffset().x, top}, animated);
}

void CollectionView::handleTap() {
  // Holds the view for the call in case a delegate callback releases it.
  auto keep = weak_from_this().lock();
  // Only a recognized tap selects; other recognizer states are ignored.
  if (tap_->state() != kGestureRecognized) return;
  const graphics::Point at = tap_->locationInView(this);
  for (auto& [path, cell] : visible_) {
    if (!cell->frame().contains(at)) continue;
    const IndexPath tapped = path;
    auto delegate = collectionDelegate_.lock();
    // With several allowed, a second tap takes an item out again.
    if (multipleSelection_ && isSelected(tapped)) {
      deselectItemAtIndexPath(tapped);
      if (delegate) delegate->didDeselectItemAtIndexPath(*this, tapped);
      return;
    }
    // Only selection can be refused by the delegate; the deselecting tap above is never asked
    // about.
    if (delegate && !delegate->shouldSelectItemAtIndexPath(*this, tapped)) return;
    selectItemAtIndexPath(tapped);
    if (delegate) delegate->didSelectItemAtIndexPath(*this, tapped);
    // Only the first cell whose frame holds the tap is handled.
    return;
  }
}

}  // namespace ui
