#pragma once
#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class TableView;
class TableViewCell;
class View;

// A table's owner: row and section sizes, section views, selection and
// the delete button's title; as a scroll view's delegate it also hears
// the scrolling. Every operation is optional; a height below zero means
// the table's own (rowHeight, sectionHeaderHeight, sectionFooterHeight).
class TableViewDelegate : public ScrollViewDelegate {
 public:
  static constexpr double kTableDefault = -1;

  virtual double heightForRowAtIndexPath(TableView&, const IndexPath&) { return kTableDefault; }
  virtual double heightForHeaderInSection(TableView&, int /*section*/) { return kTableDefault; }
  virtual double heightForFooterInSection(TableView&, int /*section*/) { return kTableDefault; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) {
    return "删除";
  }
};

}  // namespace ui
