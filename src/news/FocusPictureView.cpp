/*
 * A picture view that carries a bottom shade and a centred white title. place sets its geometry,
 * and show sets its record.
 */
#include "news/FocusPictureView.h"

#include "model/SrvNewsData.h"
#include "widgets/ListThumbnail.h"

FocusPictureView::FocusPictureView(double titleFontSize) {
  setImage(graphics::Image::named("placeImg"));
  setClipsToBounds(true);
  shade_ = std::make_shared<ui::ImageView>();
  shade_->setImage(graphics::Image::named("middleGray"));
  addSubview(shade_);
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setTextAlignment(graphics::TextAlignment::Center);
  titleLab_->setFont(graphics::Font::systemFont(titleFontSize));
  titleLab_->setTextColor(graphics::Color::white());
  addSubview(titleLab_);
}

void FocusPictureView::place(const graphics::Rect& frame) {
  setFrame(frame);
  // Both overlays are anchored to the bottom edge. With a height of 100 the shade covers y 34 to
  // 100, and the title sits at y 80 to 100, on top of the shade.
  shade_->setFrame({0, frame.height() - 66, frame.width(), 66});
  titleLab_->setFrame({0, frame.height() - 20, frame.width(), 20});
}

void FocusPictureView::show(const std::shared_ptr<SrvNewsData>& record) {
  // A null record hides the view. It still clears the title and passes an empty address to the
  // thumbnail loader, so a reused picture keeps nothing from its last record.
  setHidden(!record);
  titleLab_->setText(record ? record->title : std::string());
  fillListThumbnail(std::static_pointer_cast<ui::ImageView>(shared_from_this()),
                            record ? record->imgUrl : std::string());
}
