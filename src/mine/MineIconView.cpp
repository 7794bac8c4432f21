/*
 * Builds the me tab's header view: a round avatar centred near the top, with the nickname label
 * under it across the full width. The controller later sets the image and the text and adds the
 * tap.
 */
#include "mine/MineIconView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ColorExtend.h"

MineIconView::MineIconView(const graphics::Rect& frame)
    : ui::View(frame),
      iconImgView_(std::make_shared<ui::ImageView>(graphics::Rect{(frame.width() - 81) * 0.5, 60, 80, 80})),
      nickName_(std::make_shared<ui::Label>(graphics::Rect{0, 150, frame.width(), 17})) {
  setBackgroundColor(getColor("34adff"));
  iconImgView_->setBackgroundColor(graphics::Color::clear());
  // A corner radius of 40 on an 80-point square, with clipping on, turns the avatar into a circle.
  iconImgView_->layer().setCornerRadius(40);
  iconImgView_->setClipsToBounds(true);
  iconImgView_->setContentMode(graphics::ContentMode::ScaleAspectFit);
  iconImgView_->setImage(graphics::Image::named("person"));
  iconImgView_->setUserInteractionEnabled(true);
  addSubview(iconImgView_);
  nickName_->setTextColor(graphics::Color::white());
  nickName_->setTextAlignment(graphics::TextAlignment::Center);
  nickName_->setFont(graphics::Font::systemFont(16));
  addSubview(nickName_);
}
