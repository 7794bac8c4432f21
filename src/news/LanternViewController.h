#pragma once
#include <map>
#include <memory>
#include <string>

#include "api/SrvResponseDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "news/NewsItemViewController.h"
#include "reading/DetailPagerSettings.h"

class CaptionTextView;
class SrvGetNewsDetailReqMsg;
class SrvNewsData;
namespace ui {
class Button;
class GestureRecognizer;
class Label;
}  // namespace ui

// A photo-gallery article: black full-screen pages of zoomable pictures
// with caption and counter, then a page of the article's comments; a bar
// of its own on top, the comment bar below, and a tap that hides them all.
// The detail driver runs the pages, the favourite, the share panel and the
// comment post; the pictures' zoom views report to the screen.
class LanternViewController : public NewsItemViewController,
                              public SrvResponseDelegate,
                              public ui::ScrollViewDelegate {
 public:
  static constexpr const char* kTitle = "澜屿新闻";
  static constexpr const char* kAnalyticsEvent = "1";
  // The tag of a picture page's zoom view, which the scroll callbacks skip.
  static constexpr int kZoomTag = 21845;
  static constexpr double kMaximumZoom = 3;
  static constexpr double kDoubleTapZoom = 2;
  // The caption's font and line spacing when the gallery opens, and on
  // every later page.
  static constexpr double kOpeningCaptionFont = 15;
  static constexpr double kOpeningCaptionSpacing = 7;
  static constexpr double kCaptionFont = 13;
  static constexpr double kCaptionSpacing = 5;

  ~LanternViewController() override;

  const std::string& targetId() const { return targetId_; }
  const std::string& sharePicUrl() const { return sharePicUrl_; }
  bool isShowedPicture() const { return isShowedPicture_; }
  const std::shared_ptr<ui::Button>& favoriteButton() const { return favoriteButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void goBackBtnClick() override;
  void showPicture(ui::GestureRecognizer& tap);
  void doubleTap(ui::GestureRecognizer& tap);

  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
  // A picture zoomed in is decoded again with the pixels it shows.
  void scrollViewDidEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;

  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

 private:
  std::shared_ptr<LanternViewController> self();
  void createNav();
  void getData();
  void addReaded();
  void trackReading(bool begin) const;
  // The driver and where the gallery differs (LanternViewControllerInteraction.cpp).
  void createDriver();
  DetailRecord record() const;
  // The count button: the comments as a screen of their own.
  void pushCommentList();
  // Pages (LanternViewControllerPages.cpp).
  void createScrollView();
  // The pages of the photo shown and of its neighbours, one either side:
  // a page further away is taken for one that comes near, or let go with
  // its picture, so a gallery of any length holds at most three.
  void followPager();
  void keepPagesNear(std::size_t page);
  std::shared_ptr<ui::ScrollView> makePicturePage();
  void showPhotoOnPage(ui::ScrollView& page, std::size_t index);
  void addCommentPage();
  void createTitleLab();
  // Caption and counter for a page: hidden on the comment page.
  void showCaptionOfPage(std::size_t page, double fontSize, double lineSpacing);
  std::size_t pictureCount() const;

  // The record the gallery was opened with: a favourite keeps its list
  // title and summary, not the detail answer's article body.
  std::shared_ptr<SrvNewsData> openedData_;
  std::string targetId_;
  std::string sharePicUrl_;
  bool favoritedAtOpening_ = false;
  bool isShowedPicture_ = false;
  std::shared_ptr<ui::View> navigationBarView_;
  std::shared_ptr<ui::Button> favoriteButton_;
  std::shared_ptr<ui::ScrollView> picScrollView_;
  // The picture pages there are, by the page they stand on.
  std::map<std::size_t, std::shared_ptr<ui::ScrollView>> picturePages_;
  std::shared_ptr<ui::Label> currentNumPictureLab_;
  std::shared_ptr<CaptionTextView> introduceTextView_;
  std::shared_ptr<SrvGetNewsDetailReqMsg> reqMsg_;
};
