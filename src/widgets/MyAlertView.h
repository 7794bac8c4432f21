#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "widgets/MyAlertViewDelegate.h"

namespace ui {
class TableView;
}

// A full-screen choice popup: a dimmed screen with a small white list of
// titles in the middle. Choosing a row reports it and closes the popup; a
// touch beside the list closes it and reports a cancel. It holds its
// delegate for as long as it lives. Main thread only.
class MyAlertView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  struct Key {};

 public:
  static constexpr double kTableWidth = 200;

  static std::shared_ptr<MyAlertView> initWithButtonTitles(std::vector<std::string> titles);
  MyAlertView(Key, std::vector<std::string> titles);

  void initBackgroundView();
  void initMainView();
  // Over everything in the key window.
  void show();

  const std::shared_ptr<MyAlertViewDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MyAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::vector<std::string>& titleArray() const { return titleArray_; }
  void setTitleArray(std::vector<std::string> titles) { titleArray_ = std::move(titles); }
  const std::shared_ptr<ui::TableView>& table() const { return table_; }
  void setTable(std::shared_ptr<ui::TableView> table) { table_ = std::move(table); }
  const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<ui::View> view) { backgroundView_ = std::move(view); }

  int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  int rowCount() const;

  std::shared_ptr<MyAlertViewDelegate> delegate_;
  std::vector<std::string> titleArray_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::View> backgroundView_;
};
