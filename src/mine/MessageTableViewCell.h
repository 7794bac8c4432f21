#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Text.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class SrvCommentData;

// A row of the reader's own comments: round avatar, nickname, relative time
// and date, the text, and under it the grey article line " [原文]" with the
// title of what the comment belongs to; a tap on that line opens it.
class MessageTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "MessageTableViewCell";
  // The row of a comment without text.
  static constexpr double kEmptyTextHeight = 120;

  struct Frames {
    graphics::Rect avatar, userName, time, userAddress, content, article, separator;
  };
  // Where every part goes for a comment on a screen `width` wide.
  static Frames framesFor(const SrvCommentData& comment, double width);
  // The row's height for the list: as tall as the text and its article line.
  static double heightFor(const SrvCommentData& comment, double width);
  static graphics::AttributedText contentText(const SrvCommentData& comment, double width);
  static std::string articleText(const SrvCommentData& comment);

  explicit MessageTableViewCell(std::string reuseIdentifier = kIdentifier);

  // Sets every part, so a reused row shows nothing of the comment before.
  void refreshView(const std::shared_ptr<SrvCommentData>& comment);
  void setGotoDetailBlock(std::function<void(const std::shared_ptr<SrvCommentData>&)> block) {
    gotoDetailBlock_ = std::move(block);
  }
  void gotoNewsDetail();

  std::shared_ptr<ui::ImageView> iconImgView;
  std::shared_ptr<ui::Label> userNameLab;
  std::shared_ptr<ui::Label> userAddressLab;
  std::shared_ptr<ui::Label> timeLab;
  std::shared_ptr<ui::Label> contentLab;
  std::shared_ptr<ui::Label> articleLab;
  std::shared_ptr<SrvCommentData> data;

 private:
  std::function<void(const std::shared_ptr<SrvCommentData>&)> gotoDetailBlock_;
};
