#pragma once
#include <memory>
#include <string>

#include "platform/media/AssetsGroup.h"
#include "platform/media/LibraryThumbnails.h"
#include "platform/ui/TableViewCell.h"
#include "publish/SDAssetThumbnail.h"

// One album of the picker's list: its poster 78 points high (made by the
// list's thumbnails), its name and its count of the picker's kind of items.
class SDAssetGroupViewCell : public ui::TableViewCell {
 public:
  static constexpr double kPosterHeight = 78;

  SDAssetGroupViewCell(std::string reuseIdentifier, std::shared_ptr<media::LibraryThumbnails> posters);

  void updateWithAssetsGroup(const media::AssetsGroup& group);

 private:
  SDAssetThumbnail poster_;
};
