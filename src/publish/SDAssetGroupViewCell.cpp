/*
 * Fills one album row: the poster loader draws into the cell's own image view and asks for a new
 * layout when its picture arrives, while the album's name and count go into the subtitle style's
 * two labels.
 */
#include "publish/SDAssetGroupViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SDAssetGroupViewCell::SDAssetGroupViewCell(std::string reuseIdentifier,
                                           std::shared_ptr<media::LibraryThumbnails> posters)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)),
      poster_(std::move(posters), imageView(), kPosterHeight, [this] { setNeedsLayout(); }) {
  setBackgroundColor(graphics::Color::clear());
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void SDAssetGroupViewCell::updateWithAssetsGroup(const media::AssetsGroup& group) {
  poster_.show(group.posterAsset());
  textLabel()->setText(group.name());
  detailTextLabel()->setText(std::to_string(group.numberOfAssets()));
  setNeedsLayout();
}
