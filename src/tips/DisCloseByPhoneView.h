/*
 * Declares the tip-line panel view, which serves as its own table data source and delegate. It
 * must be made through initWithFrame, because the public constructor alone builds no panel, table
 * or button. It keeps the hotline names and numbers as parallel vectors and reports closing to a
 * weakly held delegate.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "tips/disclosePhoneDelegate.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

// The tip lines on a white panel under a blue title bar "电话报料" with the
// "关闭" button.
class DisCloseByPhoneView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // One fixed height for every line, returned by heightForRowAtIndexPath and matching the cell's
  // 15-to-61 point layout.
  static constexpr double kRowHeight = 73;
  static constexpr const char* kCellIdentifier = "phoneCell";

  // Made through here: the table needs the view as its owner.
  static std::shared_ptr<DisCloseByPhoneView> initWithFrame(const graphics::Rect& frame);

  // Held weakly: once the delegate is gone, close does nothing.
  void setDelegate(std::weak_ptr<disclosePhoneDelegate> delegate) { delegate_ = std::move(delegate); }
  void close();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  const std::vector<std::string>& origanizationNames() const { return origanizationNames_; }
  const std::vector<std::string>& origanizationPhones() const { return origanizationPhones_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  // Public so make_shared can reach it; called on its own it leaves tableView_ and closeButton_
  // null.
  explicit DisCloseByPhoneView(const graphics::Rect& frame);

 private:
  void createCenterView();

  // Same length and order as origanizationPhones_, as both are filled together from kTipHotlines.
  std::vector<std::string> origanizationNames_;
  std::vector<std::string> origanizationPhones_;
  std::weak_ptr<disclosePhoneDelegate> delegate_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Button> closeButton_;
};
