#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertViewDelegate.h"

namespace ui {

class Button;
class View;
class Window;

// The system's alert: a title, a message and a row (two buttons) or a
// column of buttons on a panel over a dimmed screen, in a window of the
// alert level. The cancel button, when given, has index 0 and the others
// follow in order. A tap tells the delegate the index and closes the
// alert. While shown the alert keeps itself alive, so a caller may show it
// and let go. Main thread only.
class AlertView : public std::enable_shared_from_this<AlertView> {
 public:
  static constexpr double kWidth = 270;
  static constexpr double kButtonHeight = 44;

  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
            std::string cancelButtonTitle = {}, std::vector<std::string> otherButtonTitles = {});
  ~AlertView();
  AlertView(const AlertView&) = delete;
  AlertView& operator=(const AlertView&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& message() const { return message_; }
  void setMessage(std::string message) { message_ = std::move(message); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The new button's index.
  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(int index) const;
  // -1 without a cancel button.
  int cancelButtonIndex() const { return cancelIndex_; }

  // The texts and buttons are read when it shows.
  void show();
  // Closes it without telling the delegate.
  void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
  bool isVisible() const { return window_ != nullptr; }
  // The alert's window while it shows.
  const std::shared_ptr<Window>& window() const { return window_; }
  // The button views while it shows, by index.
  const std::vector<std::shared_ptr<Button>>& buttonViews() const { return buttonViews_; }

  // The alerts on screen, oldest first.
  static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
  // Closes every alert without telling delegates (between tests).
  static void reset();

 private:
  std::shared_ptr<View> buildPanel(double width);
  void tapped(int index);
  void close();

  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  int tag_ = 0;
  std::shared_ptr<Window> window_;
  std::vector<std::shared_ptr<Button>> buttonViews_;
};

}  // namespace ui
