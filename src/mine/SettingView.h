#pragma once
#include <functional>
#include <memory>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class TableView;
}

// The settings list: font size and cache clearing, then rating, feedback
// and "关于我们". The owner acts on a tap through CellTapBlock.
class SettingView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // Made through here: the table needs the view as its owner.
  static std::shared_ptr<SettingView> initWithFrame(const graphics::Rect& frame);
  explicit SettingView(const graphics::Rect& frame);

  void createTableView();
  // The image cache's disk store as megabytes, "%.2fM".
  static std::string cacheSizeText();

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  std::function<void(const ui::IndexPath&)> CellTapBlock;
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  std::shared_ptr<ui::TableView> tableView_;
};
