#pragma once

// The owner of a "+" cell.
class MediaAddCollectionViewCellDelegate {
 public:
  virtual ~MediaAddCollectionViewCellDelegate() = default;
  virtual void addImage() {}
};
