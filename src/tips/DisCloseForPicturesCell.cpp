/*
 * Lays out and fills a list row for a picture tip. framesFor computes every frame from the width
 * alone. refreshViewWithData applies those frames, colours the title by the read mark, fills three
 * thumbnails and sets the status text. The views are made once in the constructor, and refresh may
 * run many times as the cell is reused.
 */
#include "tips/DisCloseForPicturesCell.h"

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "tips/DisCloseTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

std::string DisCloseForPicturesCell::statusText(const SrvDisCloseData& tip) {
  // comentCount is used as given. For example, "3" gives "3评"; a solved tip then gets the solved
  // text, and a tip with neither gets "".
  std::string text = tip.hasComments() ? tip.comentCount + "评" : "";
  if (tip.isSolved()) text += "      已解决";
  return text;
}

DisCloseForPicturesCell::Frames DisCloseForPicturesCell::framesFor(const SrvDisCloseData&, double width) {
  // The 34 is two 10-point margins plus two 7-point gaps. With width 375: p is 113.67, ph is
  // 83.11, the pictures start at x 10, 130.67 and 251.33, and the height is 158.11.
  const float p = (static_cast<float>(width) - 34.0f) / 3.0f;
  const float ph = p * 68.0f / 93.0f;
  Frames f;
  f.title = {10, 11, width - 25, 15};
  for (int i = 0; i < 3; ++i) f.pictures[i] = {10 + i * (p + 7.0), 39, p, ph};
  // The status sits 14 below the pictures' bottom, which is at 39 + ph, with its right edge 10
  // from the row's end.
  f.status = {width - 130, ph + 53.0, 120, 17};
  f.separator = {10, 0, width - 20, 0.5};
  f.height = (width - 20 - 14) / 3 * 68 / 93 + 75;
  return f;
}

DisCloseForPicturesCell::DisCloseForPicturesCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  setBackgroundColor(getColor("f0f0f0"));
  contentView()->setBackgroundColor(getColor("f0f0f0"));
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setFont(listTitleFont(w));
  contentView()->addSubview(titleLab_);
  for (auto& picture : pictures_) {
    picture = std::make_shared<ui::ImageView>();
    picture->setImage(graphics::Image::named("placeImg"));
    picture->setContentMode(graphics::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
  }
  isreplyLab_ = DisCloseTableViewCell::makeStatusLabel(w);
  contentView()->addSubview(isreplyLab_);
  separator_ = DisCloseTableViewCell::makeSeparator(w);
  addSubview(separator_);
}

void DisCloseForPicturesCell::refreshViewWithData(std::shared_ptr<SrvDisCloseData> tip) {
  data_ = std::move(tip);
  if (!data_) return;
  const Frames f = framesFor(*data_, screenWidth());
  titleLab_->setFrame(f.title);
  isreplyLab_->setFrame(f.status);
  separator_->setFrame(f.separator);
  titleLab_->setTextColor(listTitleColor(MemFacade::shareInstance().isReaded(*data_)));
  titleLab_->setText(data_->title);
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    pictures_[i]->setFrame(f.pictures[i]);
    // Rows past the tip's last picture get an empty string.
    fillListThumbnail(pictures_[i], i < data_->imgsArr.size() ? data_->imgsArr[i] : std::string());
  }
  isreplyLab_->setText(statusText(*data_));
}
