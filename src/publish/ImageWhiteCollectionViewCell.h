#pragma once
#include <functional>
#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace ui {
class Label;
}

// An empty place of the photo strip, shown while the tip has no photo: a
// tap anywhere on it runs the tap action (asking for a photo).
class ImageWhiteCollectionViewCell : public ui::CollectionViewCell {
 public:
  using TapCallBack = std::function<void()>;

  ImageWhiteCollectionViewCell();

  const TapCallBack& tapCallBack() const { return tapCallBack_; }
  void setTapCallBack(TapCallBack callBack) { tapCallBack_ = std::move(callBack); }
  // "添加图片"; the strip shows it on one placeholder only.
  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }

 private:
  TapCallBack tapCallBack_;
  std::shared_ptr<ui::Label> titleLab_;
};
