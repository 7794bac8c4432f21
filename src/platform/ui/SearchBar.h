#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace ui {

// A bar with a rounded search field and an optional cancel button beside
// it. Its subviews are, from the back: the background, the field, the
// cancel button. The field is what takes typing: tapping anywhere on the
// bar focuses it, the return key is the search button, and the bar's
// delegate hears of it all.
class SearchBar : public View {
 public:
  static constexpr double kHeight = 44;

  explicit SearchBar(const graphics::Rect& frame = {});

  std::string text() const { return searchField_->text(); }
  void setText(std::string text) { searchField_->setText(std::move(text)); }
  const std::string& placeholder() const { return searchField_->placeholder(); }
  void setPlaceholder(std::string placeholder) { searchField_->setPlaceholder(std::move(placeholder)); }
  AutocapitalizationType autocapitalizationType() const { return searchField_->autocapitalizationType(); }
  void setAutocapitalizationType(AutocapitalizationType type) { searchField_->setAutocapitalizationType(type); }

  bool showsCancelButton() const { return showsCancel_; }
  // The field narrows or widens to make room, over a short animation when
  // asked.
  void setShowsCancelButton(bool shows, bool animated = false);
  std::string cancelButtonTitle() const { return cancelButton_->currentTitle(); }
  void setCancelButtonTitle(std::string title);

  // The picture behind the field, in place of the bar's plain colour.
  const graphics::Image& backgroundImage() const { return backgroundView_->image(); }
  void setBackgroundImage(const graphics::Image& image);
  // The bar's plain colour, under the field.
  graphics::Color barTintColor() const { return backgroundView_->backgroundColor(); }
  void setBarTintColor(graphics::Color color) { backgroundView_->setBackgroundColor(color); }

  std::weak_ptr<SearchBarDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<TextField>& searchField() const { return searchField_; }
  const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

  // Focus is the field's.
  bool canBecomeFirstResponder() const override { return searchField_->canBecomeFirstResponder(); }
  bool becomeFirstResponder() override { return searchField_->becomeFirstResponder(); }
  bool resignFirstResponder() override { return searchField_->resignFirstResponder(); }
  bool isFirstResponder() const override { return searchField_->isFirstResponder(); }

  // As wide as asked (or as it is), one bar high.
  graphics::Size sizeThatFits(graphics::Size size) const override;
  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  class FieldDelegate;

  void placeParts();

  std::shared_ptr<ImageView> backgroundView_;
  std::shared_ptr<TextField> searchField_;
  std::shared_ptr<Button> cancelButton_;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
  std::weak_ptr<SearchBarDelegate> delegate_;
  bool showsCancel_ = false;
};

}  // namespace ui
