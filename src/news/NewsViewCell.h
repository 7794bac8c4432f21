#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class SrvNewsData;

// The plain news row: thumbnail, one-line title, two-line summary, and
// either the comment count or the "专题" badge of a topic entry. The list
// that uses it owns its height.
class NewsViewCell : public ui::TableViewCell {
 public:
  struct Frames {
    graphics::Rect thumbnail, title, summary, count, badge, separator;
  };
  // Only the summary's height depends on the record: one line or two.
  static Frames framesFor(const SrvNewsData& item, double width);
  // "%@评" of an item that has comments, else empty.
  static std::string commentText(const SrvNewsData& item);
  // The hairline every news row draws along its top.
  static std::shared_ptr<ui::View> makeSeparator(double width);

  NewsViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithData(std::shared_ptr<SrvNewsData> item);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::Label>& contentLab() const { return contentLab_; }
  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::Label>& isreplyLab() const { return isreplyLab_; }
  const std::shared_ptr<ui::Label>& containerClicksLab() const { return containerClicksLab_; }
  const std::shared_ptr<SrvNewsData>& data() const { return data_; }

 private:
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::Label> contentLab_;
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::Label> isreplyLab_;
  std::shared_ptr<ui::Label> containerClicksLab_;
  std::shared_ptr<ui::View> separator_;
  std::shared_ptr<SrvNewsData> data_;
};
