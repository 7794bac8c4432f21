#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace ui {

class TapGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };

// Rows in sections, scrolled. The data source is asked for a row's cell
// only when the row comes into view in a layout pass (and again at each
// reload while it shows); rows that leave give their cells back for reuse
// by identifier, so the cells made follow the screen's height, not the
// number of rows. With an estimated row height, rows are measured as they
// come near view too: a row whose height costs a long text's layout is
// measured only when the reader gets near it, so a page of such rows
// costs what shows, not what was answered. Plain tables keep a section's
// header at the top while its rows pass under it; grouped ones scroll it
// with the rows.
class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  // How far a finger drags a row left to show its delete button.
  static constexpr double kSwipeDistance = 30;

  explicit TableView(const graphics::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewStyle style() const { return style_; }

  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
  std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  // The height rows take until they are measured; none (0) measures every
  // row at each reload. Rows are measured from the first down, each once
  // per reload, as far as a screen past what shows, so the rows above what
  // shows always stand where they are drawn.
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double height);
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height);
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle style);
  graphics::Color separatorColor() const { return separatorColor_; }
  void setSeparatorColor(graphics::Color color);

  // Above the first section and below the last; their heights are kept.
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> view);

  // A free cell made for the identifier, or none (the caller makes one).
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // Asks the data source again for everything: sections, rows, heights,
  // and (in the next layout pass) the cells of the rows in view. Clears
  // the selection.
  void reloadData();

  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  // The cell showing the row, or none when it is out of view.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::optional<IndexPath> indexPathForRowAtPoint(graphics::Point point) const;
  // Where the row stands: the rows above it and itself are measured first.
  graphics::Rect rectForRowAtIndexPath(const IndexPath& indexPath);
  graphics::Rect rectForHeaderInSection(int section) const;
  graphics::Rect rectForFooterInSection(int section) const;

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
  void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

  void layoutSubviews() override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  void contentOffsetChanged() override;

 private:
  struct Section {
    double top = 0;
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<double> rowTops;
    std::vector<double> rowHeights;
    double bottom = 0;
  };

  void computeGeometry();
  // Tops and bottoms from the heights, and the content's height.
  void placeRows();
  // Those and the content size.
  void positionRows();
  // The content size from the placed rows: as wide as the table.
  void fitContentSize();
  // Measures the rows not yet measured, from the first down, through
  // `last` and every row whose top is above `bottom`.
  void measureRows(double bottom, IndexPath last = {-1, 0});
  graphics::Rect rowRect(const IndexPath& indexPath) const;
  double askedRowHeight(const IndexPath& indexPath);
  // How far rows are measured: a screen past what shows, so that a drag
  // meets measured rows.
  double bottomAhead() const;
  double headerHeightFor(int section, const std::string& title);
  double footerHeightFor(int section, const std::string& title);
  void recycle(const std::shared_ptr<TableViewCell>& cell);
  void tileRows(const graphics::Rect& visible);
  void tileSectionViews(const graphics::Rect& visible);
  std::shared_ptr<View> sectionView(int section, bool header);
  void placeTableViews();
  void handleTap();
  void handleSwipe();
  void hideDeleteConfirmation();

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = kDefaultRowHeight;
  double estimatedRowHeight_ = 0;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  graphics::Color separatorColor_;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;

  bool loaded_ = false;
  // Rises with every reload, so a reload from inside a data source's
  // answer is noticed by the layout pass that asked.
  std::uint64_t reloads_ = 0;
  std::vector<Section> sections_;
  double contentHeight_ = 0;
  // The first row not yet measured.
  IndexPath unmeasured_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusable_;
  std::map<int, std::shared_ptr<View>> headerViews_;
  std::map<int, std::shared_ptr<View>> footerViews_;
  std::optional<IndexPath> selected_;
  std::weak_ptr<TableViewCell> editingCell_;
  std::shared_ptr<TapGestureRecognizer> tap_;
  std::shared_ptr<PanGestureRecognizer> swipe_;
};

}  // namespace ui
