#pragma once
#include <memory>
#include <vector>

#include "platform/media/LibraryAsset.h"

class SDAssetPickerController;

// Whoever opened the album picker: it hears the picked items, in the order
// the reader picked them, just before the picker closes.
class SDAssetControllerDelegate {
 public:
  virtual ~SDAssetControllerDelegate() = default;
  virtual void assetsPickerController(SDAssetPickerController& picker,
                                      const std::vector<std::shared_ptr<media::LibraryAsset>>& assets) = 0;
};
