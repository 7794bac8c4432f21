/*
 * Declares the strip's "+" tile, which reports its button's taps to a delegate it does not keep
 * alive.
 */
#pragma once
#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "publish/MediaAddCollectionViewCellDelegate.h"

namespace ui {
class Button;
}

// The strip's "+" tile.
class MediaAddCollectionViewCell : public ui::CollectionViewCell {
 public:
  MediaAddCollectionViewCell();

  std::shared_ptr<MediaAddCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MediaAddCollectionViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }

 private:
  // Weak, so the tile keeps no owner alive; a tap after the owner is gone does nothing.
  std::weak_ptr<MediaAddCollectionViewCellDelegate> delegate_;
  std::shared_ptr<ui::Button> addButton_;
};
