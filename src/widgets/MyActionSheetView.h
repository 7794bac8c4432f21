#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

// A sheet of up to three buttons that slides up from the bottom of a view
// over a dimmed background and tells its delegate which one was pressed:
// destructive (tag 0), other (tag 1), cancel (tag 5, not reported). It is
// built when shown and removes itself after a press.
class MyActionSheetView : public ui::View {
 public:
  static constexpr int kDestructiveTag = 0;
  static constexpr int kOtherTag = 1;
  static constexpr int kCancelTag = 5;
  static constexpr double kPanelHeight = 210;

  explicit MyActionSheetView(const graphics::Rect& frame = {});
  // Holds the texts and the delegate; nothing is built yet. An absent text
  // means no such button.
  static std::shared_ptr<MyActionSheetView> initWithTitle(std::optional<std::string> title,
                                                          std::weak_ptr<ui::ActionSheetDelegate> delegate,
                                                          std::optional<std::string> cancelButtonTitle,
                                                          std::optional<std::string> destructiveButtonTitle,
                                                          std::optional<std::string> otherButtonTitles);

  // Covers the view and slides the panel up from its bottom edge.
  void showInView(const std::shared_ptr<ui::View>& view);
  // Slides the panel down, removes the sheet and reports the button.
  void btnPressed(ui::Control& button);

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::optional<std::string>& destructiveButtonTitle() const { return destructiveButtonTitle_; }
  void setDestructiveButtonTitle(std::optional<std::string> text) { destructiveButtonTitle_ = std::move(text); }
  const std::optional<std::string>& otherButtonTitles() const { return otherButtonTitles_; }
  void setOtherButtonTitles(std::optional<std::string> text) { otherButtonTitles_ = std::move(text); }
  const std::optional<std::string>& cancelButtonTitle() const { return cancelButtonTitle_; }
  void setCancelButtonTitle(std::optional<std::string> text) { cancelButtonTitle_ = std::move(text); }
  const std::shared_ptr<ui::View>& showView() const { return showView_; }
  void setShowView(std::shared_ptr<ui::View> view) { showView_ = std::move(view); }
  std::shared_ptr<ui::ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ui::ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  void addButton(const std::string& text, double y, const char* background, const char* titleColor, int tag);

  std::optional<std::string> title_;
  std::optional<std::string> destructiveButtonTitle_;
  std::optional<std::string> otherButtonTitles_;
  std::optional<std::string> cancelButtonTitle_;
  std::shared_ptr<ui::View> showView_;
  std::weak_ptr<ui::ActionSheetDelegate> delegate_;
};
