#pragma once
#include <memory>

#include "platform/web/WebViewDelegate.h"
#include "shell/BaseViewController.h"

namespace ui {
class Label;
}
namespace web {
class WebView;
}

// The portal's management rules (管理规定), a page of the portal API in a
// web view; a page that cannot be loaded says so where it would be.
class RuleViewController : public BaseViewController, public web::WebViewDelegate {
 public:
  RuleViewController();
  ~RuleViewController() override;

  void viewDidLoad() override;
  void didFinishLoad(web::WebView& webView) override;
  void didFailLoadWithError(web::WebView& webView, const web::LoadError& error) override;

  const std::shared_ptr<web::WebView>& webView() const { return webView_; }

 private:
  std::shared_ptr<web::WebView> webView_;
  std::shared_ptr<ui::Label> failureLabel_;
};
