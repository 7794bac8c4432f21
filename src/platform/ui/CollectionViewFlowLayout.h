#pragma once
#include "platform/graphics/Geometry.h"

namespace ui {

// Items of one size in lines, top to bottom: as many to a line as fit with the minimum
// spacing, the room left over shared between them, lines apart by the
// line spacing, all inside the section's insets.
struct CollectionViewFlowLayout {
  graphics::Size itemSize{50, 50};
  graphics::EdgeInsets sectionInset;
  double minimumInteritemSpacing = 10;
  double minimumLineSpacing = 10;
};

}  // namespace ui
