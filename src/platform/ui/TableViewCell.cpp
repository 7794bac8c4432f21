/*
 * Builds a table row from a content view, a picture, a text label, and a detail label whose
 * presence and placement follow the style, plus a hidden separator and a delete button that exists
 * only while it shows. Setters record state and ask for layout or drawing. layoutSubviews places
 * the parts from that state, and draw paints the selection fill and the accessory mark. Only
 * TableView, a friend, sets the separator and the delete button.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using graphics::Color;
using graphics::Font;
using graphics::Rect;
using graphics::Size;

namespace ui {

namespace {

constexpr double kMargin = 15;
constexpr double kImageGap = 15;

std::shared_ptr<Label> makeLabel(double fontSize, Color color) {
  auto label = std::make_shared<Label>();
  label->setFont(Font::systemFont(fontSize));
  label->setTextColor(color);
  label->setBackgroundColor(Color::clear());
  label->setOpaque(false);
  return label;
}

}  // namespace

// The cell and its content view start at 320 by 44 until the table sizes them. Subtitle's text is
// 18 points and the other styles' text is 17.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, 320, 44})),
      textLabel_(makeLabel(style == TableViewCellStyle::Subtitle ? 18 : 17, Color::black())),
      imageView_(std::make_shared<ImageView>()),
      separator_(std::make_shared<View>()) {
  setBackgroundColor(Color::white());
  contentView_->setBackgroundColor(Color::clear());
  contentView_->setOpaque(false);
  // Only non-default styles get a detail label, so every later use checks it for null. Value1's
  // detail is right-aligned to hug the right edge.
  if (style != TableViewCellStyle::Default) {
    const bool small = style == TableViewCellStyle::Subtitle;
    detailTextLabel_ = makeLabel(small ? 12 : 17, small ? Color::black() : Color::fromHex("8e8e93"));
    if (style == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(graphics::TextAlignment::Right);
  }
  addSubview(contentView_);
  contentView_->addSubview(imageView_);
  contentView_->addSubview(textLabel_);
  if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
  // The separator stays hidden until setSeparator shows it, and it takes no touches.
  separator_->setHidden(true);
  separator_->setUserInteractionEnabled(false);
  addSubview(separator_);
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  accessory_ = type;
  setNeedsLayout();
  setNeedsDisplay();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  selectionStyle_ = style;
  setNeedsDisplay();
}

// The animated flag is unused; the fill is painted in draw, so a redraw is enough.
void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void TableViewCell::prepareForReuse() {
  setSelected(false);
  setHighlighted(false);
  hideDeleteConfirmation();
  cancelImageLoads(*this);
}

void TableViewCell::setSeparator(bool shown, Color color, double insetLeft) {
  separator_->setHidden(!shown);
  separator_->setBackgroundColor(color);
  separatorInset_ = insetLeft;
  setNeedsLayout();
}

// The button is made once. A repeat call only retitles it, and removeAllTargets drops the earlier
// handler so a tap calls just the latest onTap.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onTap) {
  if (!deleteButton_) {
    deleteButton_ = std::make_shared<Button>();
    deleteButton_->setBackgroundColor(Color::fromHex("ff3b30"));
    deleteButton_->setTitleColor(Color::white(), ControlState::Normal);
    addSubview(deleteButton_);
  }
  deleteButton_->setTitle(title, ControlState::Normal);
  deleteButton_->removeAllTargets();
  deleteButton_->addTarget([onTap = std::move(onTap)](Control&) { onTap(); }, ControlEvent::TouchUpInside);
  setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation() {
  if (!deleteButton_) return;
  deleteButton_->removeFromSuperview();
  deleteButton_.reset();
  setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
  const Rect b = bounds();
  // The delete button pushes the content view left by its width. Example: bounds 320 by 44 with an
  // accessory and the button give content at x -80, width 290, and the button at x 240, width 80.
  const double shift = deleteButton_ ? kDeleteButtonWidth : 0;
  const double accessory = accessory_ == TableViewCellAccessoryType::None ? 0 : kAccessoryWidth;
  contentView_->setFrame({-shift, 0, b.width() - accessory, b.height()});
  if (deleteButton_) deleteButton_->setFrame({b.width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()});
  separator_->setFrame({separatorInset_, b.height() - kSeparatorHeight, b.width() - separatorInset_, kSeparatorHeight});
  // The separator goes over the content, then the button over both.
  bringSubviewToFront(separator_.get());
  if (deleteButton_) bringSubviewToFront(deleteButton_.get());

  // The default styles' parts, laid out as the phone lays them.
  const Rect c = contentView_->bounds();
  double x = kMargin;
  // The picture keeps its aspect ratio, is at most the content's height, and is centred
  // vertically. Example: 60 by 30 in a 44-high row sits at y 7, and the text starts at 15 + 60 +
  // 15 = 90; a 40 by 80 picture shrinks to 22 by 44.
  if (!imageView_->image().isNull()) {
    const Size picture = imageView_->sizeThatFits(c.size);
    const double side = std::min(picture.height, c.height());
    imageView_->setFrame({kMargin, (c.height() - side) / 2, side * (picture.height > 0 ? picture.width / picture.height : 1), side});
    x = imageView_->frame().maxX() + kImageGap;
  } else {
    imageView_->setFrame({});
  }
  const double width = std::max(0.0, c.width() - x - kMargin);
  const Size text = textLabel_->sizeThatFits({width, 0});
  if (!detailTextLabel_) {
    textLabel_->setFrame({x, 0, width, c.height()});
    return;
  }
  const Size detail = detailTextLabel_->sizeThatFits({width, 0});
  switch (style_) {
    case TableViewCellStyle::Subtitle: {
      // The two labels are stacked and centred together. Example: labels 21 and 15 high in a
      // 44-high row start at 4 and 25.
      const double top = (c.height() - text.height - detail.height) / 2;
      textLabel_->setFrame({x, top, width, text.height});
      detailTextLabel_->setFrame({x, top + text.height, width, detail.height});
      break;
    }
    case TableViewCellStyle::Value1: {
      // The detail takes its own width, at most the whole room, at the right end; the text gets
      // the rest.
      const double detailWidth = std::min(detail.width, width);
      textLabel_->setFrame({x, 0, std::max(0.0, width - detailWidth), c.height()});
      detailTextLabel_->setFrame({x + width - detailWidth, 0, detailWidth, c.height()});
      break;
    }
    default: {
      // Value2: the text takes at most a third of the room, and the detail starts 6 points later.
      // Example: room 270 and text 120 wide give a 90-wide text and a 174-wide detail at x + 96.
      const double labelWidth = std::min(text.width, width / 3);
      textLabel_->setFrame({x, 0, labelWidth, c.height()});
      detailTextLabel_->setFrame({x + labelWidth + 6, 0, std::max(0.0, width - labelWidth - 6), c.height()});
      break;
    }
  }
}

void TableViewCell::draw(graphics::Canvas& canvas, const Rect& rect) const {
  View::draw(canvas, rect);
  const Rect b = bounds();
  if ((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None)
    canvas.fillRect(b, selectionStyle_ == TableViewCellSelectionStyle::Blue ? Color::fromHex("3478f6")
                                                                             : Color::fromHex("d9d9d9"));
  // No mark is painted while the delete button covers the right edge.
  if (accessory_ == TableViewCellAccessoryType::None || deleteButton_) return;
  const bool check = accessory_ == TableViewCellAccessoryType::Checkmark;
  // The glyph is right-aligned in the rightmost kAccessoryWidth less 8 points, so it stands 8
  // points from the edge, and it is centred by its measured height.
  const Rect mark{b.width() - kAccessoryWidth, 0, kAccessoryWidth - 8, b.height()};
  const Font font = Font::systemFont(check ? 17 : 22);
  const std::string glyph = check ? "✓" : "›";
  const Size size = graphics::measureText(glyph, font, {mark.width(), 0});
  canvas.drawText(glyph, font, check ? Color::fromHex("3478f6") : Color::fromHex("c7c7cc"),
                  {mark.x(), (b.height() - size.height) / 2, mark.width(), size.height},
                  {graphics::TextAlignment::Right, graphics::LineBreakMode::Clip, 1});
}

}  // namespace ui
