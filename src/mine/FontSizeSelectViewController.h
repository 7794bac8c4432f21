#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/BaseViewController.h"
#include "store/UserDataCache.h"

namespace ui {
class TableView;
}

// The choice of the article font size (请选择字号): four rows, the stored
// size marked; a tap stores the row's size and closes the screen.
class FontSizeSelectViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void createTableView();
  // No separator lines below the last row.
  static void setExtraCellLineHidden(ui::TableView& tableView);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // The size in points that is marked as chosen.
  int fontSize = UserDataCache::kDefaultFontSize;
  const std::vector<std::string>& data() const { return data_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  std::vector<std::string> data_;
  std::shared_ptr<ui::TableView> tableView_;
};
