#pragma once

// The owner of the photo tiles; the index is the tile's photo.
class ImageLoadCollectionViewCellDelegate {
 public:
  virtual ~ImageLoadCollectionViewCellDelegate() = default;
  virtual void deleteImageWithIndex(int index) = 0;
  virtual void tapPreviewWithIndex(int index) = 0;
};
