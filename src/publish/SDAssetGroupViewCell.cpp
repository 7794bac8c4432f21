#include "publish/SDAssetGroupViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SDAssetGroupViewCell::SDAssetGroupViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
  setBackgroundColor(graphics::Color::clear());
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void SDAssetGroupViewCell::updateWithAssetsGroup(const media::AssetsGroup& group) {
  const graphics::Image poster = group.posterImage();
  imageView()->setImage(poster.isNull() ? poster : poster.withScale(poster.pixelHeight() / kPosterHeight));
  textLabel()->setText(group.name());
  detailTextLabel()->setText(std::to_string(group.numberOfAssets()));
  setNeedsLayout();
}
