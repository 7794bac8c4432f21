#pragma once
#include "platform/ui/Button.h"

// A button with its picture on top and its title in a 20-point line under
// it, as the share panels lay them out.
class ImgButton : public ui::Button {
 public:
  explicit ImgButton(const graphics::Rect& frame = {});

  void layoutSubviews() override;
};
