#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace web {

// The grids a page's tables make the page engine build, counted as the
// page is written out, within one budget for the page. The engine keeps a
// grid cell for every column of every row of a table, the widest row
// setting the columns of all, so a few cells spanning many columns, or
// many rows beside one wide row, would cost gigabytes. A row or cell that
// would take the page past kMaxCells is refused (the writer flattens it),
// as is a row outside a table's open part or a cell outside a row. The
// count errs high: a cell's rows below hold all its columns in each of
// them, where the engine holds fewer.
class TableGrids {
 public:
  static constexpr std::size_t kMaxCells = 100000;
  // HTML's own caps on a cell's spans.
  static constexpr long kMaxColumnSpan = 1000;
  static constexpr long kMaxRowSpan = 65534;

  // A span as HTML reads it (html::integer), within [1, max]; anything
  // else is 1.
  static long span(std::string_view value, long max);

  void openTable() { grids_.emplace_back(); }
  void closeTable() { grids_.pop_back(); }
  // False when the row is refused.
  bool openRow();
  void closeRow();
  bool addCell(long columnSpan, long rowSpan);

 private:
  struct Grid {
    std::size_t rows = 0;
    std::size_t columns = 0;     // of the widest row
    std::size_t rowColumns = 0;  // of the open row
    bool inRow = false;
    // Columns the cells above hold in the open row, and the last row each
    // of those spans reaches.
    std::size_t held = 0;
    std::map<std::size_t, std::size_t> heldThrough;
    std::size_t cells() const { return rows * columns; }
  };
  // Whether the innermost grid may grow to rows × columns.
  bool fits(std::size_t rows, std::size_t columns) const;
  void resize(Grid& grid, std::size_t rows, std::size_t columns);

  std::vector<Grid> grids_;
  std::size_t cells_ = 0;
};

}  // namespace web
