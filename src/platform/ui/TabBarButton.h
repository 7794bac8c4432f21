#pragma once
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/TextAttributes.h"

namespace ui {

class ImageView;
class Label;
class TabBarItem;

// One tab of the tab bar: the item's picture over its title, in the look of
// its state.
class TabBarButton : public Control {
 public:
  TabBarButton();

  void show(const TabBarItem& item, bool selected, const TextAttributes& titleAttributes);
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
