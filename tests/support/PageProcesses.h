#pragma once
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/web/Page.h"
#include "platform/web/PageProcess.h"
#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "support/ReaderFixture.h"

// What the tests of pages' processes share: their processes stopped and
// given short budgets, and a screen that shows a page.
namespace harness {

// Whether the process is gone: ended and reaped.
inline bool gone(pid_t pid) { return kill(pid, 0) != 0; }

// Real time, for a process to do what it was asked.
inline bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

// The pages that start meanwhile may owe an answer idle for this long.
struct IdleBudget {
  explicit IdleBudget(std::chrono::milliseconds idle) {
    auto budget = web::PageProcess::budget();
    budget.idle = idle;
    web::PageProcess::setBudgetForTests(budget);
  }
  ~IdleBudget() { web::PageProcess::setBudgetForTests(std::nullopt); }
  IdleBudget(const IdleBudget&) = delete;
  IdleBudget& operator=(const IdleBudget&) = delete;
};

// Stops processes as a deadlock would hold them (from any thread), and
// lets those still there go on at the end, so that a test that fails
// holds nothing after.
class Stopped {
 public:
  Stopped() = default;
  Stopped(const Stopped&) = delete;
  Stopped& operator=(const Stopped&) = delete;
  ~Stopped() { goOn(); }
  void stop(pid_t id) {
    std::lock_guard lock(mutex_);
    if (kill(id, SIGSTOP) == 0) ids_.push_back(id);
  }
  void goOn() {
    for (const pid_t id : ids()) kill(id, SIGCONT);
  }
  std::vector<pid_t> ids() const {
    std::lock_guard lock(mutex_);
    return ids_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<pid_t> ids_;
};

// The page a web view shows; null before the first.
inline web::Page* pageOf(const web::WebView& webView) {
  for (const auto& view : webView.scrollView()->subviews()) {
    if (auto shown = std::dynamic_pointer_cast<web::PageView>(view)) return shown->page();
  }
  return nullptr;
}

// A screen that shows a page, as an article's does.
class PageScreen : public ui::ViewController {
 public:
  PageScreen(std::string html, std::string base) : html_(std::move(html)), base_(std::move(base)) {}
  void viewDidLoad() override {
    webView = std::make_shared<web::WebView>(view()->bounds());
    webView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(webView);
    webView->loadHTMLString(html_, base_);
  }
  web::Page* page() const { return pageOf(*webView); }

  std::shared_ptr<web::WebView> webView;

 private:
  std::string html_, base_;
};

// Pages on a navigation stack: each screen pushed covers the one below,
// whose view leaves the window. What a test held of the pages' engines
// and their budgets goes with it.
class PageStackFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    stack = h.start(std::make_shared<ui::ViewController>());
  }
  void TearDown() override {
    web::Page::holdEngineForTests(nullptr);
    web::PageProcess::setBudgetForTests(std::nullopt);
    stack->popToRootViewControllerAnimated(false);
    EXPECT_TRUE(h.runUntilAllIdle());
    ReaderFixture::TearDown();
  }

  std::shared_ptr<ui::NavigationController> stack;
};

}  // namespace harness
