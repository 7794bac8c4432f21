#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

class SrvDisCloseData;

// A hit of the tip search: title with the keyword's first occurrence in
// red, a thumbnail when the hit has one, a two-line summary, the date, the
// video or voice mark and the comment count with the handling state.
class SearchResultsTableViewCell : public ui::TableViewCell {
 public:
  // Where every part of a hit's row goes on a screen `width` wide, and the
  // row's height; the table's height query and the fill both use it.
  struct Layout {
    bool showsThumbnail = false;
    graphics::Rect title, thumbnail, summary, state, date, mark;
    double height = 0;
  };
  static Layout layoutWithData(const SrvDisCloseData& data, double width);

  explicit SearchResultsTableViewCell(std::string reuseIdentifier);

  // Every part is set again, so a reused row shows nothing of its last hit.
  void refreshViewWithData(const std::shared_ptr<SrvDisCloseData>& record, const std::string& keyword);

  std::shared_ptr<ui::Label> titleLab;
  std::shared_ptr<ui::Label> contentLab;
  std::shared_ptr<ui::ImageView> iconImgView;
  std::shared_ptr<ui::ImageView> typeIcon;
  std::shared_ptr<ui::Label> replyStatusAndCommentCountLab;
  std::shared_ptr<ui::Label> dateLab;
  std::shared_ptr<SrvDisCloseData> data;
};
