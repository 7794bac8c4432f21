#pragma once
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class SrvNewsData;

// One picture of the headline list's picture rows: the record's picture
// with a shade along its bottom and the record's title, white, on it.
class FocusPictureView : public ui::ImageView {
 public:
  explicit FocusPictureView(double titleFontSize);

  // The picture's place in its row; the shade and the title follow it.
  void place(const graphics::Rect& frame);
  // Shows the record, or hides the picture and empties its title for none.
  void show(const std::shared_ptr<SrvNewsData>& record);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }

 private:
  std::shared_ptr<ui::ImageView> shade_;
  std::shared_ptr<ui::Label> titleLab_;
};
