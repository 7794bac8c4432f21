#pragma once
#include <memory>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// The loading overlay: a spinner, with an optional line of text under it
// and an optional smaller line of details under that (how far the work
// has come), in a dark rounded box centred over a view. The overlay covers the whole
// view and holds back its touches while it shows.
class ProgressOverlay : public View {
 public:
  static constexpr double kFadeDuration = 0.3;

  explicit ProgressOverlay(const graphics::Rect& frame = {});

  // Adds a new overlay over the view and shows it.
  static std::shared_ptr<ProgressOverlay> showOn(View& view, bool animated);
  // Hides the topmost overlay of the view that is not already going; false
  // when there is none.
  static bool hideFrom(View& view, bool animated);
  // The topmost overlay of the view that is not already going.
  static std::shared_ptr<ProgressOverlay> overlayOf(View& view);

  const std::string& labelText() const { return label_->text(); }
  void setLabelText(std::string text);
  const std::string& detailsLabelText() const { return details_->text(); }
  void setDetailsLabelText(std::string text);
  const std::shared_ptr<ActivityIndicatorView>& spinner() const { return spinner_; }
  const std::shared_ptr<Label>& label() const { return label_; }
  const std::shared_ptr<Label>& detailsLabel() const { return details_; }
  const std::shared_ptr<View>& box() const { return box_; }

  // A fade when animated; the overlay leaves its superview once hidden.
  void show(bool animated);
  void hide(bool animated);
  bool isHiding() const { return hiding_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<View> box_;
  std::shared_ptr<ActivityIndicatorView> spinner_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Label> details_;
  bool hiding_ = false;
};

}  // namespace ui
