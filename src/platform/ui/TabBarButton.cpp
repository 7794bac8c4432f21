/*
 * Shows one tab bar item as a picture above a title inside a control. show copies the item's
 * current picture, title and resolved title attributes into the two subviews and marks the button
 * for layout, and layoutSubviews then places them according to which one is hidden. The button
 * keeps no link to the item, so show must be called again after any change.
 */
#include "platform/ui/TabBarButton.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

namespace {

constexpr double kBottomPadding = 3;
constexpr double kTitleGap = 2;

}  // namespace

TabBarButton::TabBarButton()
    : imageView_(std::make_shared<ImageView>()), titleLabel_(std::make_shared<Label>()) {
  imageView_->setContentMode(graphics::ContentMode::Center);
  titleLabel_->setTextAlignment(graphics::TextAlignment::Center);
  addSubview(imageView_);
  addSubview(titleLabel_);
}

void TabBarButton::show(const TabBarItem& item, bool selected, const TextAttributes& titleAttributes) {
  setSelected(selected);
  // The selected picture is used only while selected and only if the item has one. An empty
  // picture hides the image view.
  const graphics::Image& picture = selected && item.selectedImage() ? item.selectedImage() : item.image();
  imageView_->setImage(picture);
  imageView_->setHidden(!picture);
  titleLabel_->setText(item.title());
  // Attributes left unset fall back to a 10-point system font and black.
  titleLabel_->setFont(titleAttributes.font.value_or(graphics::Font::systemFont(10)));
  titleLabel_->setTextColor(titleAttributes.color.value_or(graphics::Color::black()));
  titleLabel_->setHidden(item.title().empty());
  setNeedsLayout();
}

void TabBarButton::layoutSubviews() {
  const graphics::Rect b = bounds();
  const double titleHeight = titleLabel_->isHidden() ? 0 : titleLabel_->font().lineHeight();
  // With no picture the title is centred vertically. Otherwise it sits kBottomPadding above the
  // bottom: a height of 49 and a line height of 12 put its top at 34.
  const double titleTop = imageView_->isHidden() ? (b.height() - titleHeight) / 2
                                                 : b.height() - kBottomPadding - titleHeight;
  titleLabel_->setFrame({0, titleTop, b.width(), titleHeight});
  if (imageView_->isHidden()) return;
  const graphics::Size size = imageView_->image().size();
  // The picture gets the space above the title less kTitleGap (32 in that example), or the whole
  // height when there is no title. A taller picture is squashed to fit and centred in that space.
  const double room = titleHeight > 0 ? titleTop - kTitleGap : b.height();
  const double h = std::min(size.height, room);
  imageView_->setFrame({(b.width() - size.width) / 2, (room - h) / 2, size.width, h});
}

}  // namespace ui
