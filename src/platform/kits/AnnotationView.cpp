/*
 * Draws an annotation on a map, as its image or as a red dot, and toggles its selection on a tap.
 * A selected view that may show a callout adds a two-line label with the annotation's title and
 * subtitle above itself. setSelected, setAnnotation and prepareForReuse all go through
 * showCallout, which always drops the old label before it builds a new one.
 */
#include "platform/kits/AnnotationView.h"

#include <algorithm>

#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kits {

namespace {

constexpr double kCalloutWidth = 180;
constexpr double kCalloutHeight = 44;
constexpr double kCalloutGap = 4;

}  // namespace

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : ui::View({0, 0, kDotSize, kDotSize}),
      annotation_(std::move(annotation)),
      reuseIdentifier_(std::move(reuseIdentifier)) {
  // The view is clear and not opaque so that the corners around the round dot show the map
  // beneath.
  setBackgroundColor(graphics::Color::clear());
  setOpaque(false);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The recognizer lives in this view, so its action cannot outlive it.
  tap->addTarget([this](ui::GestureRecognizer&) { setSelected(!selected_); });
  addGestureRecognizer(tap);
}

// A selected view rebuilds its callout, so the label shows the new annotation's text.
void AnnotationView::setAnnotation(std::shared_ptr<Annotation> annotation) {
  annotation_ = std::move(annotation);
  if (selected_) showCallout(true);
}

// The centre is read before the bounds change and set again afterwards, so the picture stays on
// the annotation's spot. For example, a 30×40 image on a view centred at (100,100) is laid out
// from (85,80) to (115,120).
void AnnotationView::setImage(const graphics::Image& image) {
  image_ = image;
  const graphics::Point centre = center();
  const graphics::Size size = image.isNull() ? graphics::Size{kDotSize, kDotSize} : image.size();
  setBounds({0, 0, size.width, size.height});
  setCenter(centre);
  setNeedsDisplay();
}

void AnnotationView::setSelected(bool selected) {
  selected_ = selected;
  // A callout appears only when the view may show one and its annotation has a non-empty title;
  // otherwise any label already shown is removed.
  showCallout(selected && canShowCallout_ && annotation_ && !annotation_->title().empty());
}

void AnnotationView::showCallout(bool shown) {
  // Removing the old label first means repeated calls never stack labels.
  if (callout_) callout_->removeFromSuperview();
  callout_.reset();
  if (!shown) return;
  const graphics::Rect box = bounds();
  // The label is centred over the view and ends kCalloutGap points above its top. For a 14-point
  // dot it starts at x = 7 − 90 = −83 and y = −44 − 4 = −48.
  callout_ = std::make_shared<ui::Label>(graphics::Rect{box.width() / 2 - kCalloutWidth / 2,
                                                        -kCalloutHeight - kCalloutGap, kCalloutWidth, kCalloutHeight});
  callout_->setNumberOfLines(2);
  callout_->setFont(graphics::Font::systemFont(13));
  callout_->setTextAlignment(graphics::TextAlignment::Center);
  callout_->setBackgroundColor(graphics::Color::white());
  callout_->layer().setCornerRadius(6);
  callout_->layer().setBorderWidth(0.5);
  callout_->layer().setBorderColor(graphics::Color::lightGray());
  const std::string subtitle = annotation_->subtitle();
  // With no subtitle the label holds only the title; otherwise the subtitle goes on a second line.
  callout_->setText(subtitle.empty() ? annotation_->title() : annotation_->title() + "\n" + subtitle);
  addSubview(callout_);
}

// Deselecting also removes the callout, so a reused view starts without one.
void AnnotationView::prepareForReuse() { setSelected(false); }

void AnnotationView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  const graphics::Rect box = bounds();
  if (!image_.isNull()) {
    canvas.drawImage(image_, box);
    return;
  }
  // With no image the dot is a circle of the shorter side, centred in the bounds, so a view
  // stretched to 14×20 still draws a 14-point circle.
  const double side = std::min(box.width(), box.height());
  canvas.fillRoundedRect({(box.width() - side) / 2, (box.height() - side) / 2, side, side}, side / 2,
                         graphics::Color::fromHex("e0463c"));
}

}  // namespace kits
