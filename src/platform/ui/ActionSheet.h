#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class Control;

// The platform's sheet of choices, without title: the destructive button
// first (red), then the others, the cancel button last and set apart. It
// slides up from the bottom of the view it is shown in, over a dimmed cover;
// a press tells the delegate the button's index in that order (passing the
// sheet itself, a ui::ActionSheet*, so the tag tells sheets apart), then the
// sheet slides down and goes. It keeps itself while it shows.
class ActionSheet : public View {
 public:
  ActionSheet(std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle,
              std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles);

  void showInView(const std::shared_ptr<View>& view);

  int numberOfButtons() const { return static_cast<int>(titles_.size()); }
  // "" outside the buttons.
  std::string buttonTitleAtIndex(int index) const;
  // -1 when the sheet has no such button.
  int destructiveButtonIndex() const { return hasDestructive_ ? 0 : -1; }
  int cancelButtonIndex() const { return hasCancel_ ? numberOfButtons() - 1 : -1; }
  // The buttons in index order, once shown.
  const std::vector<std::shared_ptr<Button>>& buttonViews() const { return buttons_; }

 private:
  void buttonPressed(Control& button);
  std::shared_ptr<Button> makeButton(int index, const graphics::Rect& frame);

  std::weak_ptr<ActionSheetDelegate> delegate_;
  std::vector<std::string> titles_;
  bool hasDestructive_;
  bool hasCancel_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::shared_ptr<View> panel_;
  bool pressed_ = false;
};

}  // namespace ui
