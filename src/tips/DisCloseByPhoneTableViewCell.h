#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// One tip line: its name, its number, and the phone mark that dials it.
class DisCloseByPhoneTableViewCell : public ui::TableViewCell {
 public:
  explicit DisCloseByPhoneTableViewCell(std::string reuseIdentifier);

  void refreshViewWithData(const std::string& name, const std::string& phoneNum);
  // Opens the number as a phone URL through the platform.
  void gotoPhone();

  const std::shared_ptr<ui::Label>& organizationNameLab() const { return organizationNameLab_; }
  const std::shared_ptr<ui::Label>& organizationPhoneNumLab() const { return organizationPhoneNumLab_; }
  const std::shared_ptr<ui::Button>& phoneButton() const { return phoneButton_; }

 private:
  std::shared_ptr<ui::Label> organizationNameLab_;
  std::shared_ptr<ui::Label> organizationPhoneNumLab_;
  std::shared_ptr<ui::Button> phoneButton_;
};
