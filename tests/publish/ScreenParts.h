#pragma once
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewFinder.h"
#include "publish/RecordViewController.h"
#include "publish/SDAssetViewController.h"
#include "support/FindView.h"

// The parts of the publish screens that tests reach, found as a reader's
// finder finds them.
namespace parts {

// The photo grid: the photos, and under them the preview and the finish
// buttons side by side.
inline std::shared_ptr<ui::CollectionView> photos(SDAssetViewController& grid) {
  return harness::firstOf<ui::CollectionView>(grid);
}
inline std::shared_ptr<ui::Button> previewButton(SDAssetViewController& grid) {
  return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).byPath("Button", grid.view().get()));
}
inline std::shared_ptr<ui::Button> finishButton(SDAssetViewController& grid) {
  return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).byPath("Button[1]", grid.view().get()));
}

// The recorder: the big record button, the hint under it, and the panel
// (REC, the time) that shows from the first recording on with its dot.
inline std::shared_ptr<ui::Button> recordButton(RecordViewController& recorder) {
  return std::dynamic_pointer_cast<ui::Button>(ui::ViewFinder(false).byPath("Button", recorder.view().get()));
}
inline std::shared_ptr<ui::Label> recordHint(RecordViewController& recorder) {
  return harness::firstOf<ui::Label>(recorder, [](const ui::Label& l) { return l.text() == "点击录音"; });
}
inline std::shared_ptr<ui::View> recordingPanel(RecordViewController& recorder) {
  auto rec = harness::firstOf<ui::Label>(recorder, [](const ui::Label& l) { return l.text() == "REC"; });
  return rec ? rec->superview()->shared_from_this() : nullptr;
}
inline std::shared_ptr<ui::View> recordingDot(RecordViewController& recorder) {
  auto panel = recordingPanel(recorder);
  return panel ? ui::ViewFinder(false).byPath("View", panel.get()) : nullptr;
}

}  // namespace parts
