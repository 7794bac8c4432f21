/*
 * Wraps the me tab's rows in a table that fills the whole view, with separators and bouncing
 * turned off; the owning controller supplies its data source and delegate.
 */
#include "mine/MineView.h"

#include "platform/ui/TableView.h"
#include "widgets/ColorExtend.h"

MineView::MineView(const graphics::Rect& frame)
    : ui::View(frame),
      tableView_(std::make_shared<ui::TableView>(graphics::Rect{0, 0, frame.width(), frame.height()})) {
  tableView_->setBackgroundColor(getColor("eaeaea"));
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBounces(false);
  tableView_->setScrollsToTop(true);
  // No empty rows drawn below the last one.
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  addSubview(tableView_);
}
