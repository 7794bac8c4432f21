#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// The comment list's first row: the commented tip's or article's title,
// wrapped, and its source line under it.
class CommentTitleTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kTitleLimit = 60;

  // Where the title and the source line go for a title at a width, and the
  // row's height; the list's row height and the row's layout both come
  // from it.
  struct Frames {
    graphics::Rect title, source;
    double height = 0;
  };
  static Frames framesFor(const std::string& title, double width);

  CommentTitleTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithTitle(const std::string& title, const std::string& source);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::Label>& sourceLab() const { return sourceLab_; }

 private:
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::Label> sourceLab_;
};
