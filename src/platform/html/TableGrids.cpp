/*
 * Holds one grid per open table as a stack, innermost last. cells_ is the sum over every open
 * grid. Rows and cells grow a grid only after fits says the page total stays within kMaxCells.
 */
#include "platform/html/TableGrids.h"

#include <algorithm>

#include "platform/html/HtmlScan.h"

namespace web {

long TableGrids::span(std::string_view value, long max) {
  const std::optional<long long> number = html::integer(value);
  // "0" and unreadable text give 1, and "5000" with a max of 1000 gives 1000.
  return number && *number > 0 ? static_cast<long>(std::min<long long>(*number, max)) : 1;
}

bool TableGrids::fits(std::size_t rows, std::size_t columns) const {
  const std::size_t others = cells_ - grids_.back().cells();
  // Dividing instead of multiplying rows by columns cannot overflow: with 40,000 cells elsewhere
  // and 600 columns, at most 100 rows fit. Callers see to it that a grid is open.
  return columns == 0 || rows <= (kMaxCells - others) / columns;
}

void TableGrids::resize(Grid& grid, std::size_t rows, std::size_t columns) {
  cells_ -= grid.cells();
  grid.rows = rows;
  grid.columns = columns;
  cells_ += grid.cells();
}

bool TableGrids::openRow() {
  if (grids_.empty() || grids_.back().inRow) return false;
  Grid& grid = grids_.back();
  const std::size_t row = grid.rows;
  // Spans that ended on an earlier row no longer hold columns in the new one.
  while (!grid.heldThrough.empty() && grid.heldThrough.begin()->first < row) {
    grid.held -= grid.heldThrough.begin()->second;
    grid.heldThrough.erase(grid.heldThrough.begin());
  }
  const std::size_t columns = std::max(grid.columns, grid.held);
  if (!fits(row + 1, columns)) return false;
  resize(grid, row + 1, columns);
  // The new row starts with the columns held by cells above it.
  grid.rowColumns = grid.held;
  grid.inRow = true;
  return true;
}

void TableGrids::closeRow() {
  if (!grids_.empty()) grids_.back().inRow = false;
}

bool TableGrids::addCell(long columnSpan, long rowSpan) {
  if (grids_.empty() || !grids_.back().inRow) return false;
  Grid& grid = grids_.back();
  const auto span = static_cast<std::size_t>(columnSpan);
  const std::size_t columns = std::max(grid.columns, grid.rowColumns + span);
  if (!fits(grid.rows, columns)) return false;
  resize(grid, grid.rows, columns);
  grid.rowColumns += span;
  if (rowSpan > 1) {
    grid.held += span;
    // The key is the last row the span reaches: a rowspan of 3 in row 0 is keyed 2, so it is freed
    // when row 3 opens.
    grid.heldThrough[grid.rows - 1 + static_cast<std::size_t>(rowSpan) - 1] += span;
  }
  return true;
}

}  // namespace web
