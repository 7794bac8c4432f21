/*
 * Lays out a fixed number of tappable pictures plus a separator. Subclasses give the count and the
 * frames through fill, and clickPicture routes a tap to the subclass's send.
 */
#include "news/FocusPicturesCell.h"

#include "news/NewsViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ScreenSize.h"

FocusPicturesCell::FocusPicturesCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::size_t count)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), records_(count) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  for (std::size_t i = 0; i < count; ++i) {
    auto picture = std::make_shared<FocusPictureView>(11);
    picture->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The cell owns its pictures, so a plain pointer back is safe.
    tap->addTarget([this, i](ui::GestureRecognizer&) { clickPicture(i); });
    picture->addGestureRecognizer(tap);
    contentView()->addSubview(picture);
    pictures_.push_back(std::move(picture));
  }
  separator_ = NewsViewCell::makeSeparator(screenWidth());
  contentView()->addSubview(separator_);
}

void FocusPicturesCell::fill(std::vector<std::shared_ptr<SrvNewsData>> records,
                             const std::vector<graphics::Rect>& frames, const graphics::Rect& separator) {
  // Trims or pads the records to the picture count. Extra records are dropped and missing ones
  // become null, which show turns into a hidden picture. frames must have at least as many
  // entries, or at() throws.
  records.resize(pictures_.size());
  records_ = std::move(records);
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    pictures_[i]->place(frames.at(i));
    pictures_[i]->show(records_[i]);
  }
  separator_->setFrame(separator);
}

void FocusPicturesCell::clickPicture(std::size_t i) {
  // A tap on a hidden picture, whose record is null, is ignored.
  if (records_.at(i)) send(records_[i]);
}
