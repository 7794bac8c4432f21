#pragma once
#include <compare>

namespace ui {

// A row of a section of a table.
struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return {section, row}; }
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace ui
