#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class TapGestureRecognizer;

// Where scrolling to an item leaves it.
enum class CollectionViewScrollPosition { Top };

// Items placed by a flow layout, scrolled. As in a table, the data source
// is asked for an item's cell only when the item comes into view in a
// layout pass (and at each reload while it shows), and cells that leave
// are reused under the identifier they were registered with.
class CollectionView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;

  CollectionView(const graphics::Rect& frame, CollectionViewFlowLayout layout);
  ~CollectionView() override;

  const CollectionViewFlowLayout& collectionViewLayout() const { return layout_; }
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
  // How dequeueReusableCellWithReuseIdentifier makes a cell when none is free.
  void registerClass(const std::string& identifier, CellFactory factory);
  // A free cell of the identifier or a new one; none for an identifier
  // never registered.
  std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                             const IndexPath& indexPath);
  void reloadData();

  bool allowsMultipleSelection() const { return multipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { multipleSelection_ = allows; }
  // In the order the items were selected.
  const std::vector<IndexPath>& indexPathsForSelectedItems() const { return selected_; }
  // Neither asks the delegate: only a reader's tap can be refused.
  void selectItemAtIndexPath(const IndexPath& indexPath);
  void deselectItemAtIndexPath(const IndexPath& indexPath);
  // The item's top at the top of the view, as far as the content lets it
  // go; animated as the scroll view animates an offset.
  void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

  int numberOfItemsInSection(int section) const;
  graphics::Rect frameForItemAtIndexPath(const IndexPath& indexPath) const;
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;

  void layoutSubviews() override;

 private:
  void computeLayout();
  void layoutIfStale();
  bool isSelected(const IndexPath& indexPath) const;
  void handleTap();

  CollectionViewFlowLayout layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> reusable_;
  std::vector<std::vector<graphics::Rect>> frames_;  // by section, by item
  double laidOutWidth_ = -1;
  bool loaded_ = false;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::vector<IndexPath> selected_;
  bool multipleSelection_ = false;
  std::shared_ptr<TapGestureRecognizer> tap_;
};

}  // namespace ui
