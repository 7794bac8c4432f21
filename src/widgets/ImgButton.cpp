/*
 * Lays out a custom button with a 34-point picture centred at its top and a centred, full-width
 * title 40 points down.
 */
#include "widgets/ImgButton.h"

namespace {

constexpr double kImageSide = 34;
constexpr double kTitleTop = 40;
constexpr double kTitleHeight = 20;

}  // namespace

ImgButton::ImgButton(const graphics::Rect& frame) : Button(ui::ButtonType::Custom, frame) {
  titleLabel()->setTextAlignment(graphics::TextAlignment::Center);
}

void ImgButton::layoutSubviews() {
  Button::layoutSubviews();
  const double width = bounds().width();
  // The panel's buttons were placed with this single-precision centring.
  const double imageX = (static_cast<float>(width) - static_cast<float>(kImageSide)) / 2.0f;
  // A 100-point-wide button puts its picture at x 33.
  imageView()->setFrame({imageX, 0, kImageSide, kImageSide});
  titleLabel()->setFrame({0, kTitleTop, width, kTitleHeight});
}
