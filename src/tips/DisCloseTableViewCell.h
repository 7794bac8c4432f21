#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class SrvDisCloseData;

// The ordinary tip row: thumbnail with a video or voice badge, one-line
// title, two-line summary whose bottom lines up with the thumbnail's, and
// the status text (comment count, solved mark) under it. The row and the
// title-only row share the thumbnail, badge and status parts from here.
class DisCloseTableViewCell : public ui::TableViewCell {
 public:
  // Where everything goes for a tip at a width; the list's row height and
  // the row's layout both come from it. The summary is the row's own cut
  // of the tip's text: the tip keeps its whole text.
  struct Frames {
    graphics::Rect thumbnail, title, summary, badge, status, separator;
    std::string summaryText;
    double height = 0;
  };
  static Frames framesFor(const SrvDisCloseData& tip, double width);
  static double heightFor(const SrvDisCloseData& tip, double width) { return framesFor(tip, width).height; }

  // Thumbnail size by width class.
  static graphics::Size thumbnailSize(double width);
  // The summary as the row shows it: a text of 31 UTF-16 units or more
  // cut to 29, never inside a surrogate pair.
  static std::string summaryOf(const std::string& content);
  // The comment count with the solved mark: "  已解决" alone without
  // comments, else "12评  已解决".
  static std::string statusText(const SrvDisCloseData& tip);
  // The badge by the tip's videos, else its voice clips.
  static void fillBadge(ui::ImageView& badge, const SrvDisCloseData& tip);
  // The top line every tip row draws.
  static std::shared_ptr<ui::View> makeSeparator(double width);
  static std::shared_ptr<ui::Label> makeStatusLabel(double width);

  DisCloseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithData(std::shared_ptr<SrvDisCloseData> tip);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::Label>& contentLab() const { return contentLab_; }
  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::ImageView>& typeIcon() const { return typeIcon_; }
  const std::shared_ptr<ui::Label>& replyStatusLab() const { return replyStatusLab_; }
  const std::shared_ptr<SrvDisCloseData>& data() const { return data_; }

 private:
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::Label> contentLab_;
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::ImageView> typeIcon_;
  std::shared_ptr<ui::Label> replyStatusLab_;
  std::shared_ptr<ui::View> separator_;
  std::shared_ptr<SrvDisCloseData> data_;
};
