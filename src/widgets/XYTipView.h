#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "widgets/XYTipModel.h"

// The process's one toast: a dark box with an optional icon above one or two
// lines of text, in the middle of the screen. Toasts queue and show one
// after another, each for its duration and then a fade, in a window of its
// own above the alerts that lets touches through to the screens beneath.
// Main thread only, but for the creation.
class XYTipView : public ui::View {
 public:
  static constexpr double kFadeDuration = 0.5;
  static constexpr double kWindowLevel = ui::Window::kLevelAlert + 2;

  // Queues a toast and starts showing unless a toast is already on screen.
  static void showWithIconName(std::optional<std::string> iconName, std::string title, double duration);
  // Created on the first use; lives for the rest of the process.
  static std::shared_ptr<XYTipView> sharedInstance();

  void enqueueShowModel(std::shared_ptr<XYTipModel> model);
  // The oldest waiting toast, now the current one; null when none waits.
  std::shared_ptr<XYTipModel> dequeueTipModel();
  void wakeTip();
  // Shows the next toast, or ends the show when the queue is empty.
  void tip();
  void dismiss();
  void fillDataSourceWithTipModel(const XYTipModel& model);
  void layoutSubviews() override;

  const std::deque<std::shared_ptr<XYTipModel>>& tipModelQueue() const { return tipModelQueue_; }
  const std::shared_ptr<XYTipModel>& currentTipModel() const { return currentTipModel_; }
  bool tipping() const { return tipping_; }
  const std::shared_ptr<ui::Window>& tipWindow() const { return tipWindow_; }
  bool allowUserInteraction() const { return allowUserInteraction_; }
  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  graphics::EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
  double maxWidth() const { return maxWidth_; }
  double labelHeight() const { return labelHeight_; }

 private:
  XYTipView();
  void initWindow();
  void initView();
  // The bold font the title fits in on one line, else the smaller one that
  // wraps it on two.
  graphics::Font fontForTitle(const std::string& title, double iconWidth) const;

  std::deque<std::shared_ptr<XYTipModel>> tipModelQueue_;
  std::shared_ptr<XYTipModel> currentTipModel_;
  bool tipping_ = false;
  std::shared_ptr<ui::Window> tipWindow_;
  bool allowUserInteraction_ = true;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Label> titleLabel_;
  graphics::EdgeInsets contentEdgeInsets_;
  double maxWidth_ = 0;
  double labelHeight_ = 0;
  // Until the app delegate names its main window: the one that was key
  // when the toast took the key.
};
