#pragma once
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class CollectionView;

// A collection view's owner; as a scroll view's delegate it also hears the
// scrolling. Every operation is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  // Asked before a tap selects an item; false leaves it unselected and
  // tells nothing more.
  virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
  virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
  virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
};

}  // namespace ui
