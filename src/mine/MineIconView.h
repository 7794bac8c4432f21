#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The me tab's blue header: the reader's round avatar over the nickname.
class MineIconView : public ui::View {
 public:
  explicit MineIconView(const graphics::Rect& frame);

  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::Label>& nickName() const { return nickName_; }

 private:
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::Label> nickName_;
};
