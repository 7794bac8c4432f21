#pragma once
#include <string>

namespace web {

class WebView;

// What started a load, as the policy callback is told.
enum class NavigationType { LinkClicked, BackForward, Other };

// Why a load failed: the HTTP status when the server answered with an
// error (0 when no answer came) and a line for people.
struct LoadError {
  int status = 0;
  std::string message;
};

// Told on the main thread about every load of a web view. Every load, the
// first one and HTML strings included, asks the policy first; a refused
// load starts nothing and reports nothing.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual bool shouldStartLoadWithRequest(WebView&, const std::string& /*url*/, NavigationType) { return true; }
  virtual void didStartLoad(WebView&) {}
  virtual void didFinishLoad(WebView&) {}
  virtual void didFailLoadWithError(WebView&, const LoadError&) {}
};

}  // namespace web
