#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/web/Page.h"
#include "platform/web/PageProcess.h"
#include "platform/web/PageProcesses.h"
#include "platform/web/WebView.h"
#include "support/PageProcesses.h"
#include "support/ReaderFixture.h"

namespace {

using namespace std::chrono_literals;
using harness::gone;
using harness::PageScreen;
using harness::Stopped;

std::string article(int n) {
  return "<html><head><title>第" + std::to_string(n) + "篇</title></head><body style=\"margin:0\"><h1>岚汐报事 " +
         std::to_string(n) + "</h1><p>正文 words <a href=\"next.html\">Next page</a></p><p>" +
         std::string(40, 'w') + " 岚汐 " + std::string(40, 'x') + "</p></body></html>";
}

// Pages on a navigation stack whose processes stop answering: the first
// (or the first two) a page's engine takes are stopped as a deadlock would
// hold them, and are ended past a short deadline.
class PageComesBackTest : public harness::PageStackFixture {
 protected:
  // The engine's next `count` processes are stopped as the page takes
  // them. Those alone owe their answers under a short deadline: under the
  // sanitizers a process at work may wait longer than that on the
  // sanitizer's own work (its reading of stacks in a process of its own).
  void stopEngines(std::size_t count) {
    auto budget = web::PageProcess::budget();
    budget.idle = 100ms;
    web::PageProcess::setBudgetForTests(budget);
    auto left = std::make_shared<std::atomic<std::size_t>>(count);
    web::Page::holdEngineForTests([this, left](web::PageProcess* process) {
      if (!process || *left == 0) return;
      stopped.stop(process->pid());
      if (--*left == 0) web::PageProcess::setBudgetForTests(std::nullopt);
    });
  }
  bool laidOut(const PageScreen& screen) {
    const web::Page* page = screen.page();
    return page && !screen.webView->isLoading() && !page->isLayingOut() && page->laidOutWidth() > 0;
  }
  std::shared_ptr<PageScreen> push(int n) {
    auto screen = std::make_shared<PageScreen>(article(n), sim.baseUrl());
    stack->pushViewController(screen, false);
    return screen;
  }

  Stopped stopped;
};

// A page whose process stopped answering is read again in another before
// it does without the engine; only a second that stops answering leaves
// it to its plain reading.
TEST_F(PageComesBackTest, APageWhoseProcessStoppedAnsweringIsReadOnceMoreInAnother) {
  struct Case {
    std::size_t stops;
    bool plain;
  };
  for (const Case c : {Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.stops);
    const std::size_t before = stopped.ids().size();
    stopEngines(c.stops);
    auto screen = push(static_cast<int>(c.stops));
    ASSERT_TRUE(h.runUntil([&] { return laidOut(*screen); }));
    EXPECT_EQ(stopped.ids().size(), before + c.stops);
    EXPECT_EQ(screen->page()->isPlain(), c.plain);
    EXPECT_GT(screen->webView->scrollView()->contentSize().height, 20);
    EXPECT_EQ(screen->page()->findLink("Next page").has_value(), !c.plain);
    for (const pid_t id : stopped.ids()) EXPECT_TRUE(harness::waitFor([&] { return gone(id); })) << id;
    web::Page::holdEngineForTests(nullptr);
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(h.runUntilAllIdle());
  }
}

// A page covered before the engine laid it out, whose process then stops
// answering, is laid out in another meanwhile and shows the engine's
// layout when uncovered, not a blank nor its plain reading.
TEST_F(PageComesBackTest, APageCoveredInItsMakingWhoseProcessStopsShowsItsLayoutWhenUncovered) {
  stopEngines(1);
  auto below = push(1);
  ASSERT_TRUE(h.runUntil([&] { return !stopped.ids().empty(); }));
  push(2);
  const pid_t taken = stopped.ids().front();
  ASSERT_TRUE(h.runUntil([&] { return gone(taken) && laidOut(*below); }));
  stack->popViewControllerAnimated(false);
  ASSERT_EQ(below->webView->window(), h.window().get());
  EXPECT_FALSE(below->page()->isPlain());
  EXPECT_TRUE(below->page()->findLink("Next page"));
  EXPECT_EQ(below->webView->scrollView()->contentSize(), below->page()->size());
  EXPECT_GT(below->page()->size().height, 20);
}

// A covered page that must lay out again when uncovered (here at another
// width) shows its last drawing, never a blank, until the new layout is
// in, whatever its processes do: laid out in another when the first stops
// answering, and keeping its last layout when a second does too.
TEST_F(PageComesBackTest, AnUncoveredPageShowsItsLastDrawingUntilTheNewOneIsIn) {
  struct Case {
    std::size_t stops;
    int width;  // the layout shown at the end
  };
  for (const Case c : {Case{1, 300}, Case{2, 375}}) {
    SCOPED_TRACE(c.stops);
    auto below = push(static_cast<int>(c.stops));
    ASSERT_TRUE(h.runUntil([&] { return laidOut(*below); }));
    web::Page* page = below->page();
    const auto drawing = page->drawing();
    // The one above is laid out first: only the page below's processes stop.
    auto above = push(9);
    ASSERT_TRUE(h.runUntil([&] { return laidOut(*above) && page->processIdForTests() == 0; }));
    below->webView->setFrame({0, 0, 300, 500});
    below->webView->layoutIfNeeded();
    const std::size_t stops = stopped.ids().size();
    stopEngines(c.stops);

    stack->popViewControllerAnimated(false);
    EXPECT_TRUE(page->isLayingOut());
    // Until the layout is in, the last drawing shows as it was.
    ASSERT_TRUE(h.runUntil([&] {
      if (page->drawing() != drawing) return true;
      EXPECT_EQ(below->webView->scrollView()->contentSize(), drawing->size());
      return !page->isLayingOut();
    }));
    EXPECT_EQ(stopped.ids().size(), stops + c.stops);
    EXPECT_FALSE(page->isPlain());
    EXPECT_EQ(page->laidOutWidth(), c.width);
    EXPECT_EQ(below->webView->scrollView()->contentSize(), page->size());
    EXPECT_TRUE(page->findLink("Next page"));
    web::Page::holdEngineForTests(nullptr);
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(h.runUntilAllIdle());
  }
}

}  // namespace
