#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class TableView;
}

// The me tab's row table under the header.
class MineView : public ui::View {
 public:
  explicit MineView(const graphics::Rect& frame);

  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  std::shared_ptr<ui::TableView> tableView_;
};
