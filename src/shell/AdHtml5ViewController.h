#pragma once
#include <memory>
#include <string>

#include "shell/BaseViewController.h"

namespace web {
class WebView;
}

// One web address shown inside the app under a title bar of its own:
// "返回" goes back in the page's history or leaves, "关闭" always leaves.
class AdHtml5ViewController : public BaseViewController {
 public:
  AdHtml5ViewController();
  ~AdHtml5ViewController() override;

  const std::string& url() const { return url_; }
  // Set before the screen is shown; later changes are not loaded.
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::shared_ptr<web::WebView>& webView() const { return webView_; }

  void viewDidLoad() override;
  void initNavBar() override;
  // The title bar's arrow and "返回": back in the page history, else leave.
  using BaseViewController::goBackBtnClick;
  void goBackBtnClick(ui::Button* sender);
  // "关闭": leave from any depth of the history.
  void closeBtnClick(ui::Button* sender);

 private:
  std::shared_ptr<web::WebView> webView_;
  std::string url_;
};
