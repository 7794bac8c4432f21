#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {
class TableView;
}

class SrvData;

// The favourites kept on this device: every favourite tip, then every
// favourite news item, in the store's order, each drawn by the row of its
// own list, 80 points high. A swipe to the left offers "删除".
class FavoriteView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  struct Passkey {};

 public:
  static constexpr double kRowHeight = 80;
  static constexpr const char* kEmptyText = "暂时无收藏内容";

  static std::shared_ptr<FavoriteView> initWithFrame(const graphics::Rect& frame);
  FavoriteView(Passkey, const graphics::Rect& frame);

  // Reads the list from the store again.
  void getData();
  void createNoDataView();
  void setGotoDetailView(std::function<void(const std::shared_ptr<SrvData>&)> callback) {
    gotoDetailView_ = std::move(callback);
  }

  const std::vector<std::shared_ptr<SrvData>>& data() const { return data_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& noDataView() const { return noDataView_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                          const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
  std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return "删除";
  }
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

 private:
  std::vector<std::shared_ptr<SrvData>> data_;
  std::shared_ptr<ui::View> noDataView_;
  std::shared_ptr<ui::TableView> tableView_;
  std::function<void(const std::shared_ptr<SrvData>&)> gotoDetailView_;
};
