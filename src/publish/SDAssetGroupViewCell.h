#pragma once
#include <string>

#include "platform/media/AssetsGroup.h"
#include "platform/ui/TableViewCell.h"

// One album of the picker's list: its poster 78 points high, its name and
// its count of the picker's kind of items.
class SDAssetGroupViewCell : public ui::TableViewCell {
 public:
  static constexpr double kPosterHeight = 78;

  explicit SDAssetGroupViewCell(std::string reuseIdentifier);

  void updateWithAssetsGroup(const media::AssetsGroup& group);
};
