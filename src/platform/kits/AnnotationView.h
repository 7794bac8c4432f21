#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/kits/Annotation.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace kits {

// What a map shows for an annotation: its picture (a red dot without one),
// centred on the annotation's coordinate. A tap selects it, and a selected
// view that can show a callout shows the annotation's title and subtitle
// above itself. A map keeps views it no longer needs for reuse under
// their identifier.
class AnnotationView : public ui::View {
 public:
  static constexpr double kDotSize = 14;

  AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
  void setAnnotation(std::shared_ptr<Annotation> annotation);
  const graphics::Image& image() const { return image_; }
  // The view takes the picture's size.
  void setImage(const graphics::Image& image);
  bool canShowCallout() const { return canShowCallout_; }
  void setCanShowCallout(bool can) { canShowCallout_ = can; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // Showing while selected with a callout; none otherwise.
  const std::shared_ptr<ui::Label>& calloutView() const { return callout_; }
  // Before the map hands the view out again.
  virtual void prepareForReuse();

  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  void showCallout(bool shown);

  std::shared_ptr<Annotation> annotation_;
  std::string reuseIdentifier_;
  graphics::Image image_;
  bool canShowCallout_ = false;
  bool selected_ = false;
  std::shared_ptr<ui::Label> callout_;
};

}  // namespace kits
