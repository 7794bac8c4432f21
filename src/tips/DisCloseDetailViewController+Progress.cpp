/*
 * Builds the lower part of the tip page once the detail has arrived. It makes a grey panel that
 * holds a header strip with the review state, one row for each follow-up in the tip's follow-up
 * list starting from the last entry, and an ad box whose picture and link arrive from a network
 * request. A running y offset passes from the header through addProgressRows, and the ad box and
 * the panel's height are sized from it. The panel hangs below the previous section but closes the
 * stack. The scroll views are then sized by the tip's status, and tapping the ad box pushes a web
 * page with the stored link.
 */
#include <cmath>

#include "api/LSNetManager.h"
#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Text.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraints.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/AdHtml5ViewController.h"
#include "tips/AdBoxAnswer.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/DiscloseProgressTableViewCell.h"
#include "tips/ReviewState.h"
#include "widgets/ColorExtend.h"
#include "widgets/HtmlText.h"
#include "widgets/ScreenSize.h"

namespace {

// The header strip spans y 14 to 56, so the first progress row starts 4 points below it.
constexpr double kFirstRowY = 60;
constexpr double kPanelGap = 5;
constexpr double kFirstPanelGap = 12;
// The ad picture is 2.5 times as wide as it is tall, so on a 375-point screen it is 150 high. The
// box around it adds 20: a 14-point band for the label above the picture and 6 below it.
constexpr double kAdRatio = 2.5;

// Half-point border in the given hex colour, drawn on the view's layer.
void setThinBorder(ui::View& view, const char* hex) {
  view.layer().setBorderWidth(0.5);
  view.layer().setBorderColor(getColor(hex));
}

}  // namespace

void DisCloseDetailViewController::createAdvertisementAndDiscloseProgress() {
  const double W = screenWidth();
  const double H = screenHeight();
  auto panel = std::make_shared<ui::View>();
  panel->setBackgroundColor(getColor("ebebeb"));
  setThinBorder(*panel, "aaaaaa");
  panel->setTag(kProgressPanelTag);
  mainScrollView_->addSubview(panel);

  // With x at -1 and width W + 4, the strip's side borders fall outside the panel's width, so only
  // its top and bottom borders line the strip.
  auto strip = std::make_shared<ui::View>(graphics::Rect{-1, 14, W + 4, 42});
  strip->setBackgroundColor(getColor("fafafa"));
  setThinBorder(*strip, "aaaaaa");
  panel->addSubview(strip);
  auto marker = std::make_shared<ui::View>(graphics::Rect{17, 13, 6, 16});
  marker->setBackgroundColor(getColor("fe3232"));
  strip->addSubview(marker);
  auto state = std::make_shared<ui::Label>(graphics::Rect{30, 0, W, 42});
  state->setFont(graphics::Font::systemFont(16));
  state->setTextColor(graphics::Color::black());
  // The header text ends with the tip's review state as reviewState gives it.
  state->setText("报料进度－" + reviewState(*data_));
  strip->addSubview(state);

  // y starts below the header. addProgressRows moves it past each row, so it ends at the bottom of
  // the last follow-up, or stays at 60 when there are none.
  double y = kFirstRowY;
  addProgressRows(*panel, y);

  // The ad box sits 14 below the rows. For example, with W 375 and y 60 it spans 74 to 244.
  auto box = std::make_shared<ui::View>(graphics::Rect{0, y + 14, W, W / kAdRatio + 20});
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The tap opens whatever adLinkUrl_ holds at tap time, which is empty until the ad answer has
  // come.
  tap->addTarget(std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this()),
                 &DisCloseDetailViewController::adTapClick);
  box->addGestureRecognizer(tap);
  panel->addSubview(box);
  auto adImage = std::make_shared<ui::ImageView>(graphics::Rect{0, 14, W, W / kAdRatio});
  adImage->setTag(kAdPictureTag);
  adImage->setBackgroundColor(graphics::Color::white());
  adImage->setUserInteractionEnabled(true);
  box->addSubview(adImage);
  // The callback holds the screen and the picture only weakly. An answer arriving after the screen
  // is gone does nothing, and one arriving after the picture is gone still stores the link.
  std::weak_ptr<ui::ImageView> picture = adImage;
  std::weak_ptr<DisCloseDetailViewController> weak =
      std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  requestAd([weak, picture](const std::string& imgUrl, const std::string& link) {
    auto self = weak.lock();
    if (!self) return;
    self->adLinkUrl_ = link;
    // An empty image URL leaves the white background in place, though the link is stored anyway.
    if (auto view = picture.lock(); view && !imgUrl.empty()) ui::setImageWithURL(view, imgUrl);
  });
  // The label sits in the box's top-right corner, inside the 14-point band above the picture.
  auto adLabel = std::make_shared<ui::Label>(graphics::Rect{W - 31, 0, 31, 14});
  adLabel->setText("广告");
  adLabel->setTextColor(graphics::Color::white());
  adLabel->setFont(graphics::Font::systemFont(14));
  adLabel->setBackgroundColor(getColor("34adff"));
  box->addSubview(adLabel);

  // The panel hangs below the last section but does not become lastView_, so nothing later hangs
  // from it.
  stack(panel, kPanelGap, kFirstPanelGap, true);
  // The height y + W/2.5 + 34 is exactly the ad box's bottom (y + 14 + W/2.5 + 20), so the panel
  // just encloses it. The left offset of -1 and width of W + 2 keep the side borders off screen.
  constraints_->make(panel).left(-1).width(W + 2).height(y + W / kAdRatio + 34).bottomToContent();

  // Only a tip with status "2" gets the comment view, and its main scroll view is shortened by the
  // bars and the comment bar. Otherwise both scroll views are shortened by the top bars only.
  if (data_->status == "2") {
    createCommentViewWithCommentCount(data_->commentCount());
    mainScrollView_->setFrame({0, 0, W, H - kBarsAndCommentBarHeight});
  } else {
    mainScrollView_->setFrame({0, 0, W, H - ui::kTopBarsHeight});
    bigScrollView_->setFrame({0, 0, W, H - ui::kTopBarsHeight});
  }
}

// Newest first: the follow-ups are drawn from the last of the list up.
void DisCloseDetailViewController::addProgressRows(ui::View& panel, double& y) {
  const double W = screenWidth();
  // When the tip is solved, every row gets the solved icon; otherwise each cell keeps its own.
  const bool solved = data_->isSolved();
  for (auto it = data_->followArr.rbegin(); it != data_->followArr.rend(); ++it) {
    // Null entries are skipped without moving y.
    if (!*it) continue;
    const auto& followUp = **it;
    auto row = std::make_shared<DiscloseProgressTableViewCell>(ui::TableViewCellStyle::Default, "");
    if (solved) row->statusIconImgView->setImage(graphics::Image::named("disclose_solved"));
    row->titleLab->setText(followUp.adminName + "  " + followUp.createTime);
    // The newsroom writes its follow-ups as HTML at times.
    auto text = graphics::AttributedText::plain(htmlToText(followUp.content), graphics::Font::systemFont(15),
                                                graphics::Color::black());
    text.lineSpacing = 10;
    // The text is measured at the label's width, with a 5000-point cap that leaves its height
    // effectively free.
    const double h = graphics::measureText(text, {W - 50, 5000}).height;
    row->contentLab->setAttributedText(text);
    row->contentLab->setFrame({30, 50, W - 50, h + 2});
    // The row is the label's top at 50, plus the label's height (h + 2), plus 15 below it.
    const double rowHeight = h + 2 + 65;
    row->setFrame({0, y, W, rowHeight});
    panel.addSubview(row);
    // y is cut to whole points after each row; for example, 60 + 112.6 gives 172.
    y = std::trunc(y + rowHeight);
  }
}

void DisCloseDetailViewController::requestAd(AdCompletion completion) {
  // On failure the request only logs, and the completion is never called.
  LSNetManager::shareInstance().requestGetWithUrl(
      MemFacade::ApiBaseUrl() + "ad/GetAdForMobile/of/json?id=8",
      [completion = std::move(completion)](bool success, std::optional<foundation::Json> json) {
        if (!success) {
          foundation::log("get ad failed");
          return;
        }
        // The completion runs only when AdBoxAnswer::read yields an answer, so a malformed reply
        // leaves the box blank and the link empty.
        if (auto ad = AdBoxAnswer::read(json)) completion(ad->imgUrl, ad->url);
      });
}

void DisCloseDetailViewController::adTapClick(ui::GestureRecognizer&) {
  auto page = std::make_shared<AdHtml5ViewController>();
  page->setUrl(adLinkUrl_);
  page->setHidesBottomBarWhenPushed(true);
  // Without a navigation controller, nothing is shown.
  if (auto nav = navigationController()) nav->pushViewController(page, true);
}
