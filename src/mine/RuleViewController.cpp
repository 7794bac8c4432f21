#include "mine/RuleViewController.h"

#include "api/MemFacade.h"
#include "news/HtmlSanitizer.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Label.h"
#include "platform/web/WebView.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

RuleViewController::RuleViewController() = default;
RuleViewController::~RuleViewController() = default;

void RuleViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("管理规定");
  const graphics::Rect page{0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight};
  // The web view follows links over http and https only.
  webView_ = std::make_shared<web::WebView>(page);
  webView_->setDelegate(std::static_pointer_cast<RuleViewController>(shared_from_this()));
  // The portal's page, and any it links to, is cleaned as its articles are.
  webView_->setPageFilter(sanitizeHtmlPage);
  webView_->setPicturePlaceholder(listPlaceholder());
  view()->addSubview(webView_);

  failureLabel_ = std::make_shared<ui::Label>(page);
  failureLabel_->setText("页面加载失败");
  failureLabel_->setFont(graphics::Font::systemFont(16));
  failureLabel_->setTextColor(getColor("999999"));
  failureLabel_->setTextAlignment(graphics::TextAlignment::Center);
  failureLabel_->setHidden(true);
  view()->addSubview(failureLabel_);

  webView_->loadRequest(MemFacade::ApiBaseUrl() + "mobile/agreement");
}

void RuleViewController::didFinishLoad(web::WebView&) { failureLabel_->setHidden(true); }

void RuleViewController::didFailLoadWithError(web::WebView&, const web::LoadError&) {
  // A link that fails leaves the page before on show: only an empty view
  // needs the message.
  failureLabel_->setHidden(!webView_->url().empty());
}
