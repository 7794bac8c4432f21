#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/View.h"

namespace ui {
class Control;
}

// The share panel of the detail screens: the Murmel pair when the Murmel app
// is on the device, the Vexo pair when the Vexo app is, Weibo always, and
// the cancel button. It slides up over the screen's dim overlay and away
// again; a tap on a share button reports its ShareButtonTag to the screen.
// Main thread only.
class ShareSheetView : public ui::View {
 public:
  using ShareAction = std::function<void(int tag)>;

  // Where the detail screens differ: how far above the screen's bottom the
  // panel starts its slide up and where it rests, and the cancel button's
  // colour. The defaults are the article's.
  struct Look {
    double slideFromAboveBottom = ui::kTopBarsHeight;
    double restAboveBottom = ui::kTopBarsHeight + 230;
    std::string cancelColor = "34adff";
  };

  static constexpr double kHeight = 230;
  static constexpr double kSlideAwayHeight = 224;
  static constexpr double kButtonWidth = 74;
  static constexpr double kButtonHeight = 60;
  static constexpr double kShowDuration = 0.2;  // the phone's default view animation
  static constexpr double kHideDuration = 0.25;

  // The dim overlay is the screen's; the panel shows and hides it with itself.
  static std::shared_ptr<ShareSheetView> create(std::weak_ptr<ui::View> dimOverlay, ShareAction onShare,
                                                Look look);
  static std::shared_ptr<ShareSheetView> create(std::weak_ptr<ui::View> dimOverlay, ShareAction onShare);

  // Adds the panel to the screen's view the first time, then slides it up.
  void showInView(ui::View& parent);
  // Hides the dim overlay and slides the panel away, hidden at the end.
  void hide();
  // Every button's action: closes the panel, then shares unless cancelled.
  void btnPressed(ui::Control& sender);

  // Where the panel rests while shown, where it slides up from, and where
  // it slides away to.
  graphics::Rect shownFrame() const;
  graphics::Rect fromFrame() const;
  static graphics::Rect awayFrame();

 private:
  ShareSheetView(std::weak_ptr<ui::View> dimOverlay, ShareAction onShare, Look look);
  void createButtons();
  void createBtnWithFrameShare(const graphics::Rect& frame, const char* image, int tag, const char* title);
  void createCancelButton();

  std::weak_ptr<ui::View> dimOverlay_;
  ShareAction onShare_;
  Look look_;
  // Tells a finished slide-away from one overtaken by a later show.
  unsigned moves_ = 0;
};
