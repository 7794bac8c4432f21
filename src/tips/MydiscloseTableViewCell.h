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

// A row of the reader's own tips: title, picture with a two-line summary
// beside it, the video or voice mark, the time with the place, and the
// tip's review and handling state on the right.
class MydiscloseTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kHeight = 115;

  // Where every part goes for a tip on a screen `width` wide; the row's
  // fill takes its frames and texts from here, and nothing else.
  struct Frames {
    bool showsPicture = false;
    graphics::Rect picture, title, summary, mark, timeAndAddress, state, separator;
    // "video_btn_selected", "audio_icon", or empty for no mark.
    std::string markImage;
  };
  static Frames framesFor(const SrvDisCloseData& tip, double width);
  // The time, with " 发表于" and the place unless the place is empty or
  // the phone's "我的位置".
  static std::string timeAndAddressText(const SrvDisCloseData& tip);
  // The review and handling state; empty for a status outside the table.
  static std::string stateText(const SrvDisCloseData& tip);

  explicit MydiscloseTableViewCell(std::string reuseIdentifier);

  // Every part is set again, so a reused row keeps nothing of its last tip.
  void refreshViewWithData(const std::shared_ptr<SrvDisCloseData>& record);

  std::shared_ptr<ui::Label> titleLab;
  std::shared_ptr<ui::Label> contentLab;
  std::shared_ptr<ui::ImageView> iconImgView;
  std::shared_ptr<ui::ImageView> typeIcon;
  std::shared_ptr<ui::Label> timeAndAddressLab;
  std::shared_ptr<ui::Label> isreplyLab;
  std::shared_ptr<SrvDisCloseData> data;
};
