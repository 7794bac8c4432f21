#pragma once

// The owner of the pictures a preview shows, which removes one of them
// when the reader asks ("删除").
class PreviewViewControllerDelegate {
 public:
  virtual ~PreviewViewControllerDelegate() = default;
  virtual void removeImgWithIndex(int index) { (void)index; }
};
