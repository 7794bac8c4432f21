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
  const std::string& url() const { return url_; }
  // Set before the screen is shown; later changes are not loaded.
  void setUrl(std::string url) { url_ = std::move(url); }

 private:
  std::string url_;
};
