#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class ImageView;
class Label;
class View;
}  // namespace ui
class KeshWindow;

// The app's own modal dialog: a white panel with a title (and a small image
// left of it), a centred subtitle and one row of buttons, in a dimming
// window of its own. It is a plain object that owns the panel; while shown
// its window owns it, so a caller may show an alert and let go of it. Make
// it in a shared_ptr (the factories do). Main thread only.
class KeshAlertView : public std::enable_shared_from_this<KeshAlertView> {
 public:
  using HandlerBlock = std::function<void(int buttonIndex, KeshAlertView& alert)>;
  using CompletionBlock = std::function<void()>;

  // The last computed places of the panel's parts, in panel coordinates.
  struct Layout {
    graphics::Rect titleRect;
    graphics::Rect imageRect;
    graphics::Rect subtitleRect;
    graphics::Rect buttonRect;
  };

  // The title in bold Arial 18, the subtitle (none reads as "") in Arial 15.
  static std::shared_ptr<KeshAlertView> dialogWithTitle(const std::string& title,
                                                        const std::optional<std::string>& subtitle,
                                                        const std::vector<std::string>& buttonArray = {});
  static std::shared_ptr<KeshAlertView> dialogWithAttrTitle(const graphics::AttributedText& title,
                                                            const graphics::AttributedText& subAttrtitle,
                                                            const std::vector<std::string>& buttonArray = {});

  // An empty panel 280 × 180 centred in the application frame.
  KeshAlertView();
  // The panel, with the title and subtitle stored and shown.
  KeshAlertView(const graphics::AttributedText& title, const graphics::AttributedText& subtitle);
  KeshAlertView(const KeshAlertView&) = delete;
  KeshAlertView& operator=(const KeshAlertView&) = delete;

  // Returns the new button's index, which its taps report.
  int addButtonWithTitle(const std::string& title);
  void setHandlerBlock(HandlerBlock handler) { block_ = std::move(handler); }
  void setHandlerWillDisapearblock(HandlerBlock handler) { willDisapearblock_ = std::move(handler); }
  void setPressingImage(const graphics::Image& image);
  // Kept for callers that ask for it: the title always stays centred.
  void changeTitleLeft(double) {}

  void show() { showWithCompletionBlock({}); }
  void showWithCompletionBlock(CompletionBlock completion);
  void showWithAnimation(int type, CompletionBlock completion = {});
  void hide() { hideWithCompletionBlock({}); }
  void hideWithCompletionBlock(CompletionBlock completion);
  void hideWithAnimation(int type, CompletionBlock completion = {});
  // The road of every show and hide; types outside 1…6 animate as 0.
  void animateWithType(int type, bool show, CompletionBlock completion);

  void layoutSubviews();
  void buttonTapped(ui::Control& button);
  // Brings up (true) or fades out (false) the dimming window.
  void showBler(bool show);
  // Ends a hide: the panel's look is put back and the window let go.
  void cleanup();
  // A tap beside the panel hides the alert (only with nonForceUserOpt).
  void handleSingleFingerEvent(ui::GestureRecognizer& tap);

  const Layout& layout() const { return layout_; }
  bool nonForceUserOpt() const { return nonForceUserOpt_; }
  void setNonForceUserOpt(bool on) { nonForceUserOpt_ = on; }
  // Read when a button is added.
  graphics::Color buttonAntherTextColor() const { return buttonAntherTextColor_; }
  void setButtonAntherTextColor(graphics::Color color) { buttonAntherTextColor_ = color; }
  graphics::Color buttonCancelTextColor() const { return buttonCancelTextColor_; }
  void setButtonCancelTextColor(graphics::Color color) { buttonCancelTextColor_ = color; }
  const graphics::AttributedText& title() const { return title_; }
  void setTitle(const graphics::AttributedText& title);
  const graphics::AttributedText& subtitle() const { return subtitle_; }
  void setSubtitle(const graphics::AttributedText& subtitle);
  const std::shared_ptr<ui::View>& blerView() const { return blerView_; }
  void setBlerView(std::shared_ptr<ui::View> view) { blerView_ = std::move(view); }
  const std::shared_ptr<ui::Label>& titleLable() const { return titleLable_; }
  void setTitleLable(std::shared_ptr<ui::Label> label) { titleLable_ = std::move(label); }
  const std::shared_ptr<ui::Label>& subTitleLable() const { return subTitleLable_; }
  void setSubTitleLable(std::shared_ptr<ui::Label> label) { subTitleLable_ = std::move(label); }
  const std::shared_ptr<ui::ImageView>& tipImageV() const { return tipImageV_; }
  void setTipImageV(std::shared_ptr<ui::ImageView> view) { tipImageV_ = std::move(view); }
  const std::shared_ptr<ui::View>& splitLine() const { return splitLine_; }
  void setSplitLine(std::shared_ptr<ui::View> view) { splitLine_ = std::move(view); }
  const graphics::Image& imageLightForBtn() const { return imageLightForBtn_; }
  void setImageLightForBtn(const graphics::Image& image) { imageLightForBtn_ = image; }
  const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
  void setButtons(std::vector<std::shared_ptr<ui::Button>> buttons) { buttons_ = std::move(buttons); }
  int animationType() const { return animationType_; }
  void setAnimationType(int type) { animationType_ = type; }
  const HandlerBlock& block() const { return block_; }
  void setBlock(HandlerBlock handler) { block_ = std::move(handler); }
  const HandlerBlock& willDisapearblock() const { return willDisapearblock_; }
  void setWillDisapearblock(HandlerBlock handler) { willDisapearblock_ = std::move(handler); }
  const std::shared_ptr<KeshWindow>& window() const { return window_; }
  void setWindow(std::shared_ptr<KeshWindow> window) { window_ = std::move(window); }

 private:
  void animateShow(int type, CompletionBlock completion);
  void animateHide(int type, CompletionBlock completion);
  void layoutButtons(double rowY, double rowHeight, double contentWidth);

  Layout layout_;
  bool nonForceUserOpt_ = false;
  graphics::Color buttonAntherTextColor_;
  graphics::Color buttonCancelTextColor_;
  graphics::AttributedText title_;
  graphics::AttributedText subtitle_;
  std::shared_ptr<ui::View> blerView_;
  std::shared_ptr<ui::Label> titleLable_;
  std::shared_ptr<ui::Label> subTitleLable_;
  std::shared_ptr<ui::ImageView> tipImageV_;
  std::shared_ptr<ui::View> splitLine_;
  graphics::Image imageLightForBtn_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  int animationType_ = 0;
  HandlerBlock block_;
  HandlerBlock willDisapearblock_;
  std::shared_ptr<KeshWindow> window_;
  // A hide has begun since the last show: the show's queued step must not
  // bring the window up any more.
  bool hiding_ = false;
};
