#pragma once
#include <memory>
#include <string>

#include "api/SrvResponseDelegate.h"
#include "platform/web/WebViewDelegate.h"
#include "news/NewsItemViewController.h"
#include "reading/DetailPagerSettings.h"

class SrvGetNewsDetailReqMsg;
class SrvNewsData;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui

// One plain news article: fetched whole by its id, shown as an HTML page
// in the reader's font size, with the article's comments on the page
// beside it and the comment bar below. The detail driver runs the pages,
// the favourite, the share panel and the comment post.
class NewsDetailViewController : public NewsItemViewController,
                                 public SrvResponseDelegate,
                                 public web::WebViewDelegate {
 public:
  static constexpr const char* kTitle = "澜屿新闻";
  static constexpr const char* kAnalyticsEvent = "1";

  ~NewsDetailViewController() override;

  const std::shared_ptr<SrvNewsData>& oldListData() const { return oldListData_; }
  const std::string& targetId() const { return targetId_; }
  const std::string& shareImgUrl() const { return shareImgUrl_; }
  const std::shared_ptr<ui::Button>& favoriteButton() const { return favoriteButton_; }
  const std::shared_ptr<web::WebView>& mainWebView() const { return mainWebView_; }
  const std::shared_ptr<SrvGetNewsDetailReqMsg>& newsDetailReqMsg() const { return newsDetailReqMsg_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;
  // Only the page's own HTML loads in place; a link opens the in-app web
  // page when it leads to an http(s) address, and nothing otherwise.
  bool shouldStartLoadWithRequest(web::WebView& webView, const std::string& url, web::NavigationType type) override;

 private:
  std::shared_ptr<NewsDetailViewController> self();
  void initAll();
  void createDriver();
  void createRightBtn();
  void getData();
  void createPager();
  void createWebView();
  void createCommentPage();
  // The record the driver shares, favours and posts comments to.
  DetailRecord record() const;
  void trackReading(bool begin) const;

  std::shared_ptr<SrvNewsData> oldListData_;
  std::string shareImgUrl_;
  std::string targetId_;
  bool favoritedAtOpening_ = false;
  std::shared_ptr<ui::Button> favoriteButton_;
  std::shared_ptr<ui::ScrollView> bgScrollView_;
  std::shared_ptr<web::WebView> mainWebView_;
  std::shared_ptr<SrvGetNewsDetailReqMsg> newsDetailReqMsg_;
  // Set just before the page's own HTML is handed over; its load is the
  // one load the policy lets through.
  bool loadingOwnPage_ = false;
};
