/*
 * Lays out the comment list's title row. framesFor measures the wrapped title at a given width and
 * derives both label frames and the row height from that one measurement. refreshViewWithTitle
 * applies exactly those frames, so the row's layout matches the height the list asked for. The
 * constructor's frames are placeholders that every refresh replaces.
 */
#include "reading/CommentTitleTableViewCell.h"

#include <cmath>

#include "reading/CommentCell.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kTitleX = 10;
constexpr double kTitleY = 15;
constexpr double kTitleFontSize = 20;

std::shared_ptr<ui::Label> makeLabel(const graphics::Rect& frame, double fontSize, const char* color) {
  auto label = CommentCell::makeLabel(frame, fontSize, color);
  // Every label here is a shared comment label with a clear background and left-aligned text.
  label->setBackgroundColor(graphics::Color::clear());
  label->setTextAlignment(graphics::TextAlignment::Left);
  return label;
}

}  // namespace

CommentTitleTableViewCell::Frames CommentTitleTableViewCell::framesFor(const std::string& title, double width) {
  const double h =
      CommentCell::textHeight(title, graphics::Font::systemFont(kTitleFontSize), width - 20, kTitleLimit);
  Frames f;
  // Worked example: a measured h of 47.3 gives a title 48 high, a source line at y 67.3 (from the
  // unrounded h) and a row 48 + 44 = 92 high.
  f.title = {kTitleX, kTitleY, width - 20, std::ceil(h)};
  f.source = {kTitleX, h + 20, width - 20, 12};
  f.height = std::ceil(h) + 44;
  return f;
}

CommentTitleTableViewCell::CommentTitleTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  titleLab_ = makeLabel({kTitleX, kTitleY, w - 20, 21}, kTitleFontSize, "000000");
  titleLab_->setNumberOfLines(0);
  sourceLab_ = makeLabel({kTitleX, 41, w, 12}, 11, "717171");
  addSubview(titleLab_);
  addSubview(sourceLab_);
}

void CommentTitleTableViewCell::refreshViewWithTitle(const std::string& title, const std::string& source) {
  const Frames f = framesFor(title, screenWidth());
  titleLab_->setFrame(f.title);
  titleLab_->setText(title);
  sourceLab_->setFrame(f.source);
  sourceLab_->setText(source);
}
