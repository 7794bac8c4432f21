/*
 * Builds a clear, screen-wide placeholder view of the given height that holds a centred picture
 * and a grey, centred 18-point caption beneath it, and hands the view to the caller to place.
 */
#include "widgets/NoDataView.h"

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

std::shared_ptr<ui::View> makeNoDataView(double height, const char* image, const char* text) {
  const double width = screenWidth();
  auto view = std::make_shared<ui::View>(graphics::Rect{0, 0, width, height});
  view->setBackgroundColor(graphics::Color::clear());
  // The picture's box is always H − 179 tall, whatever height is passed, and the image is centred
  // in that box rather than in the outer view.
  auto picture = std::make_shared<ui::ImageView>(graphics::Rect{0, 0, width, screenHeight() - 179});
  picture->setImage(graphics::Image::named(image));
  picture->setContentMode(graphics::ContentMode::Center);
  view->addSubview(picture);
  // The caption's top sits at height/2 + 45, so a 400-point view puts it at y = 245.
  auto label = std::make_shared<ui::Label>(graphics::Rect{0, height / 2 + 45, width, 20});
  label->setBackgroundColor(graphics::Color::clear());
  label->setTextColor(getColor("999999"));
  label->setTextAlignment(graphics::TextAlignment::Center);
  label->setFont(graphics::Font::systemFont(18));
  label->setText(text);
  view->addSubview(label);
  return view;
}
