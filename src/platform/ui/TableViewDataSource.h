#pragma once
#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"

namespace ui {

class TableView;
class TableViewCell;

enum class TableViewCellEditingStyle { None, Delete, Insert };

// What a table shows: its sections, their rows and the cell of each row
// as it comes into view. Rows can be deleted with a swipe only where
// canEditRowAtIndexPath says so.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
  // Asked each time the row comes into view and at every reload while it
  // shows; a cell taken from dequeueReusableCellWithIdentifier is refilled.
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
  virtual std::string titleForHeaderInSection(TableView&, int /*section*/) { return {}; }
  virtual std::string titleForFooterInSection(TableView&, int /*section*/) { return {}; }
  virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

}  // namespace ui
