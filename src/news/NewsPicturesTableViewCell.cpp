/*
 * Lays out and fills a gallery row. framesFor computes every frame from the width alone, so
 * heightFor and refreshViewWithData agree. countText builds the count line from the picture count
 * and NewsViewCell's comment text.
 */
#include "news/NewsPicturesTableViewCell.h"

#include "api/MemFacade.h"
#include "model/SrvNewsData.h"
#include "news/NewsViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

NewsPicturesTableViewCell::Frames NewsPicturesTableViewCell::framesFor(const SrvNewsData&, double width) {
  // The three pictures share the width left after 10 at each side and two gaps of 7, at a 93:68
  // ratio. At width 375 each is about 113.7 by 83.1, placed at x 10, 130.7 and 251.3, so the last
  // one ends at 365.
  const double w = (width - 34) / 3;
  const double h = w * 68 / 93;
  Frames f;
  f.title = {10, 11, width - 25, 15};
  for (std::size_t i = 0; i < f.pictures.size(); ++i) f.pictures[i] = {10 + static_cast<double>(i) * (w + 7), 39, w, h};
  f.count = {width - 150, h + 53, 140, 15};
  f.separator = {10, 0, width - 20, 0.5};
  // The row height and the count's y follow the picture height: a height of 83.1 puts the count at
  // about y 136.1 and makes the row about 158.1 high.
  f.height = h + 75;
  return f;
}

std::string NewsPicturesTableViewCell::countText(const SrvNewsData& item) {
  std::string text = item.picturesCount.empty() ? std::string() : item.picturesCount + "图";
  const std::string comments = NewsViewCell::commentText(item);
  if (!comments.empty()) text += "  " + comments;
  return text;
}

NewsPicturesTableViewCell::NewsPicturesTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  contentView()->setBackgroundColor(getColor("f0f0f0"));
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setFont(listTitleFont(w));
  titleLab_->setTextColor(listTitleColor(false));
  contentView()->addSubview(titleLab_);
  for (auto& picture : pictures_) {
    picture = std::make_shared<ui::ImageView>();
    picture->setImage(graphics::Image::named("placeImg"));
    picture->setBackgroundColor(graphics::Color::white());
    picture->setContentMode(graphics::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
  }
  commentCountLab_ = std::make_shared<ui::Label>();
  commentCountLab_->setFont(listSecondaryFont(w));
  commentCountLab_->setTextAlignment(graphics::TextAlignment::Right);
  commentCountLab_->setTextColor(getColor("a1a1a1"));
  contentView()->addSubview(commentCountLab_);
  separator_ = NewsViewCell::makeSeparator(w);
  // The separator is added to the cell itself, not to the content view; its frame is set again on
  // each refresh.
  addSubview(separator_);
}

void NewsPicturesTableViewCell::refreshViewWithData(std::shared_ptr<SrvNewsData> item) {
  data_ = std::move(item);
  if (!data_) return;
  const Frames f = framesFor(*data_, screenWidth());
  titleLab_->setFrame(f.title);
  commentCountLab_->setFrame(f.count);
  separator_->setFrame(f.separator);
  titleLab_->setText(data_->title);
  titleLab_->setTextColor(listTitleColor(MemFacade::shareInstance().isReaded(*data_)));
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    pictures_[i]->setFrame(f.pictures[i]);
    // For a gallery with fewer than three pictures, the missing ones are handed an empty address.
    fillListThumbnail(pictures_[i], i < data_->imgs.size() ? data_->imgs[i] : std::string());
  }
  commentCountLab_->setText(countText(*data_));
}
