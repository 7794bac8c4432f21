#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "reading/commentCellDelegate.h"

class SrvCommentData;

// One comment: the commenter's round avatar, nickname, how long ago, the
// date, and the text under them; an article line the comment list keeps
// hidden.
class CommentCell : public ui::TableViewCell {
 public:
  static constexpr double kTextLimit = 250;
  static constexpr double kEmptyTextHeight = 115;

  // Where the text and the article line go for a comment at a width, and
  // the row's height; the list's row height and the row's layout both come
  // from it.
  struct Frames {
    graphics::Rect content, article;
    double height = 0;
  };
  static Frames framesFor(const SrvCommentData& comment, double width);
  static double heightFor(const SrvCommentData& comment, double width) { return framesFor(comment, width).height; }

  // The height the text needs in the font at the width, stopped at the
  // limit: a text longer than the limit takes the limit whole, and what
  // does not fit stays out of sight.
  static double textHeight(const std::string& text, const graphics::Font& font, double width, double limit);
  // A label of both comment rows: system font, colour by hex text.
  static std::shared_ptr<ui::Label> makeLabel(const graphics::Rect& frame, double fontSize, const char* color);
  // Avatars are fetched over https only.
  static std::string avatarUrl(const std::string& headUrl);

  CommentCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  // Every part from the comment, nothing kept from the row's earlier one.
  void refreshView(std::shared_ptr<SrvCommentData> data);
  void gotoNewsDetail();

  void setDelegate(std::weak_ptr<commentCellDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::Label>& userNameLab() const { return userNameLab_; }
  const std::shared_ptr<ui::Label>& userAddressLab() const { return userAddressLab_; }
  const std::shared_ptr<ui::Label>& timeLab() const { return timeLab_; }
  const std::shared_ptr<ui::Label>& contentLab() const { return contentLab_; }
  const std::shared_ptr<ui::Label>& articleLab() const { return articleLab_; }
  const std::shared_ptr<SrvCommentData>& data() const { return data_; }

 private:
  std::weak_ptr<commentCellDelegate> delegate_;
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::Label> userNameLab_;
  std::shared_ptr<ui::Label> userAddressLab_;
  std::shared_ptr<ui::Label> timeLab_;
  std::shared_ptr<ui::Label> contentLab_;
  std::shared_ptr<ui::Label> articleLab_;
  std::shared_ptr<SrvCommentData> data_;
};
