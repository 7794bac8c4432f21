/*
 * Builds one tip-line row in code: a grey name label, a larger number label, a thin divider and a
 * phone button, all placed from the screen width. refreshViewWithData only swaps the two texts,
 * and gotoPhone reads the number back from the label, so the dialled number is always the one on
 * screen.
 */
#include "tips/DisCloseByPhoneTableViewCell.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tips/TipHotlines.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

DisCloseByPhoneTableViewCell::DisCloseByPhoneTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // Positions come from the screen width, not the cell's, so the button sits 45 points from the
  // screen's right edge.
  const double width = screenWidth();
  auto& content = *contentView();

  organizationNameLab_ = std::make_shared<ui::Label>(graphics::Rect{10, 15, width - 20, 18});
  organizationNameLab_->setFont(graphics::Font::systemFont(18));
  organizationNameLab_->setTextColor(getColor("a1a1a1"));
  content.addSubview(organizationNameLab_);

  organizationPhoneNumLab_ = std::make_shared<ui::Label>(graphics::Rect{10, 36, width - 120, 25});
  organizationPhoneNumLab_->setFont(graphics::Font::systemFont(24));
  organizationPhoneNumLab_->setTextColor(getColor("646464"));
  content.addSubview(organizationPhoneNumLab_);

  auto line = std::make_shared<ui::View>(graphics::Rect{width - 70, 15, 0.5, 43});
  line->setBackgroundColor(graphics::Color::gray());
  content.addSubview(line);

  phoneButton_ = std::make_shared<ui::Button>(graphics::Rect{width - 45, 23, 27, 27});
  phoneButton_->setBackgroundColor(graphics::Color::gray());
  phoneButton_->setImage(graphics::Image::named("phoneIcon"), ui::ControlState::Normal);
  // The mark lives inside this row, so a tap on it finds the row alive.
  phoneButton_->addTarget([this](ui::Control&) { gotoPhone(); }, ui::ControlEvent::TouchUpInside);
  content.addSubview(phoneButton_);
}

// Called for each displayed row; it overwrites both texts, so a reused row keeps nothing of its
// previous line.
void DisCloseByPhoneTableViewCell::refreshViewWithData(const std::string& name, const std::string& phoneNum) {
  organizationNameLab_->setText(name);
  organizationPhoneNumLab_->setText(phoneNum);
}

void DisCloseByPhoneTableViewCell::gotoPhone() {
  std::string number = organizationPhoneNumLab_->text();
  // Only the number equal to the kExtensionHotline entry is cut before its first '#', e.g.
  // "123#45" dials "123". Other numbers dial as shown, and a text with no '#' stays whole, since
  // find gives npos.
  if (number == kTipHotlines[kExtensionHotline].number) number = number.substr(0, number.find('#'));
  ui::Application::shared().openURL("tel:" + number);
}
