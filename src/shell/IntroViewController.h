#pragma once
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class PageControl;
class ScrollView;
}  // namespace ui

// What lies over the window at launch: the splash advertisement (a picture
// for the screen class, then the feed's picture with its link, its time and
// a skip button) or, on the first launch, the three-page guide that the
// reader leaves by swiping past its last page.
class IntroViewController : public ui::ViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr int kGuidePages = 3;

  ~IntroViewController() override;

  // The picture made for this screen's class, and the feed entry's height
  // (pixels) that fits this screen.
  static std::string screenClassPicture();
  static int wantedAdHeight();
  // The picture of the first-run guide's page.
  static std::string guidePicture(int page);

  void loadView() override;
  void viewDidLoad() override;

  // Shows the advertised picture; the advertisement goes after `delay`
  // seconds, counted from now.
  void link(const std::string& link, const std::string& picurl, int delay);
  void clickSkip();
  // Takes the view off the window; the screen object stays.
  void dissmiss();
  void myggGestureTap();

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  bool isAdvertisement = true;
  std::shared_ptr<ui::PageControl> pageControl;
  std::string m_link;
  std::string picUrl;
  std::string defaultImage;
  std::shared_ptr<ui::ImageView> GGimgView;

  const std::shared_ptr<ui::Button>& skipButton() const { return skipButton_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

 private:
  void buildAdvertisement();
  void buildGuide();
  void addSkipButton();

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::Button> skipButton_;
  foundation::TimerId dismissTimer_ = 0;
  // The guide's scroll callback fires at every step past the last page;
  // the home page must be shown once.
  bool leftGuide_ = false;
};
