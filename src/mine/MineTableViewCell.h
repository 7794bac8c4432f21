#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TextField;
}  // namespace ui

// The row of the me tab, the settings list and the profile form: an icon,
// a title, a right-hand text and, in the form, a text field.
class MineTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kHeight = 51;

  // What one row shows; a fill sets every part, so a reused row keeps
  // nothing of the row it showed before.
  struct Content {
    std::string title;
    std::string iconName;   // none in the form
    std::string rightText;  // only the cache row has one
    // The form's value; the field shows only when there is one.
    std::optional<std::string> fieldText;
    bool fieldEditable = false;
  };

  struct Frames {
    graphics::Rect icon;
    graphics::Rect title;
    graphics::Rect right;
    graphics::Rect bottomLine;
    graphics::Rect field;
  };
  // Where the parts lie in a row of that width; the form's title stands
  // further left, where no icon is.
  static Frames framesFor(double width, bool withField);

  MineTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void fill(const Content& content);

  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
  const std::shared_ptr<ui::TextField>& valueTextFiled() const { return valueTextFiled_; }

 private:
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> rightLabel_;
  std::shared_ptr<ui::View> bottomLine_;
  std::shared_ptr<ui::TextField> valueTextFiled_;
};
