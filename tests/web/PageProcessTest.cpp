#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialThread.h"
#include "platform/graphics/Canvas.h"
#include "platform/pageengine/PageDocument.h"
#include "platform/pagewire/PageWire.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/Page.h"
#include "platform/web/PageProcess.h"
#include "platform/web/PageProcesses.h"
#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "portal-sim/SimControl.h"
#include "support/PageProcesses.h"
#include "support/ReaderFixture.h"

namespace {

using namespace std::chrono_literals;
using harness::gone;
using harness::IdleBudget;
using harness::PageScreen;
using harness::Stopped;
using harness::waitFor;

const std::string kPage =
    "<html><head><title>岚汐</title><style>.box{border:2px solid #c00;background:#eef;overflow:hidden;height:60px}"
    "</style></head><body style=\"margin:0;font-size:20px\"><h1>岚汐报事 News</h1><div class=\"box\"><p><i>in a "
    "clip</i> and <u>underlined</u></p><p>cut below</p><p>cut below</p></div><ol><li>one</li><li>two</li></ol>"
    "<p><a href=\"next.html\">Next page</a> <img src=\"pic.png\" width=\"30\" height=\"20\"></p></body></html>";

graphics::Image drawn(const web::PageDrawing& drawing) {
  graphics::Canvas canvas({320, 400}, 1);
  canvas.fillRect({0, 0, 320, 400}, graphics::Color::white());
  drawing.draw(canvas, {0, 0, 320, 400}, [](const std::string&) { return graphics::Image(); });
  return canvas.takeImage();
}

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < static_cast<int>(a.size().height); ++y) {
    for (int x = 0; x < static_cast<int>(a.size().width); ++x) {
      if (a.pixelAt(x, y) != b.pixelAt(x, y)) return false;
    }
  }
  return true;
}

bool resting(pid_t id) {
  const auto ids = web::PageProcesses::restingForTests();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A drawing and its links cross to the app as they were written, and bytes
// that were cut or damaged on the way read as nothing, or as a drawing that
// draws within its own lists, never past them.
TEST(PageProcessTest, ADrawingCrossesWholeAndDamagedBytesReadAsNothing) {
  web::PageDocument page(kPage, "http://x.test/a.html");
  page.layout(320, 400);
  const web::PageDrawing written = page.drawing();
  ASSERT_GT(written.items(), 10u);
  web::WireWriter out;
  written.write(out);
  page.links().write(out);
  const std::string bytes = out.bytes();

  web::WireReader in(bytes);
  web::PageDrawing read;
  web::PageLinks links;
  ASSERT_TRUE(read.read(in));
  ASSERT_TRUE(links.read(in));
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(read.items(), written.items());
  EXPECT_EQ(read.size(), written.size());
  EXPECT_TRUE(samePixels(drawn(read), drawn(written)));
  EXPECT_EQ(links.find("Next page"), std::optional<std::string>("http://x.test/next.html"));

  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    web::WireReader short_(std::string_view(bytes).substr(0, cut));
    web::PageDrawing none;
    web::PageLinks noLinks;
    EXPECT_FALSE(none.read(short_) && noLinks.read(short_) && short_.atEnd()) << cut;
  }
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = bytes;
    for (int i = 0; i < 4; ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
    web::WireReader damagedIn(damaged);
    web::PageDrawing maybe;
    if (maybe.read(damagedIn)) drawn(maybe);
  }
}

// A process killed as its page goes may take long to exit on a busy
// machine: whoever gives it back (the main loop, as a screen goes) does not
// wait for it; the pool's thread reaps it. Here that thread is held by a
// process that does not answer, so the one killed is still there to reap.
TEST(PageProcessTest, AnEndedProcessGivenBackIsNotWaitedForByTheGiver) {
  const IdleBudget idle(60000ms);
  auto held = web::PageProcess::start();
  ASSERT_TRUE(held);
  const pid_t heldId = held->pid();
  ASSERT_EQ(kill(heldId, SIGSTOP), 0);
  struct Resume {
    pid_t id;
    ~Resume() { kill(id, SIGCONT); }
  } resume{heldId};
  web::PageProcesses::giveBack(std::move(held));

  auto ended = web::PageProcess::start();
  ASSERT_TRUE(ended);
  const pid_t id = ended->pid();
  ended->end();
  web::PageProcesses::giveBack(std::move(ended));
  siginfo_t info{};
  EXPECT_EQ(waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT), 0)
      << "reaped by the giver: " << std::strerror(errno);
}

// A process that owes an answer and sits idle (stopped here, as a deadlock
// inside it would look) is ended past its deadline, and what it was asked
// answers nothing; one that works past the deadline is waited for.
TEST(PageProcessTest, AProcessIdleWhileItOwesAnAnswerIsEndedAndOneAtWorkIsNot) {
  auto working = web::PageProcess::start();
  ASSERT_TRUE(working);
  // Ready first, within the usual wait: a sanitizer's process may wait on
  // the sanitizer's own work as it starts.
  ASSERT_TRUE(working->spinForTests(1ms));
  const IdleBudget idle(100ms);
  working->beginPage();
  EXPECT_TRUE(working->spinForTests(500ms));
  EXPECT_FALSE(working->hasEnded());

  auto idleOne = web::PageProcess::start();
  ASSERT_TRUE(idleOne);
  Stopped stopped;
  stopped.stop(idleOne->pid());
  auto answer = std::async(std::launch::async, [&] { return idleOne->read("http://x.test/a.html", kPage); });
  const bool answered = answer.wait_for(20s) == std::future_status::ready;
  if (!answered) idleOne->end();
  EXPECT_TRUE(answered) << "still waiting on a stopped process";
  EXPECT_FALSE(answer.get());
  EXPECT_TRUE(idleOne->hasEnded());
}

// The pool's thread asks a process given back to let go of its page: one
// stopped then holds the thread no longer than its deadline, and the pool
// serves pages again after it.
TEST(PageProcessTest, AStoppedProcessGivenBackDoesNotHoldThePool) {
  Stopped stopped;
  {
    const IdleBudget idle(100ms);
    auto process = web::PageProcesses::take();
    ASSERT_TRUE(process);
    const pid_t id = process->pid();
    stopped.stop(id);
    web::PageProcesses::giveBack(std::move(process));
    ASSERT_TRUE(waitFor([&] { return gone(id); }));
  }
  auto next = web::PageProcesses::take();
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->read("http://x.test/a.html", kPage));
}

// A page is read and laid out in a process of its own, which gives back
// its title, the pictures it holds, what it draws and its links; the sizes
// of pictures that arrived are laid out with.
TEST(PageProcessTest, APageIsReadAndLaidOutInAProcessOfItsOwn) {
  auto process = web::PageProcesses::take();
  ASSERT_TRUE(process);
  EXPECT_NE(process->pid(), getpid());
  const auto reading = process->read("http://x.test/a.html", kPage);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->title, "岚汐");
  EXPECT_EQ(reading->wanted, std::vector<std::string>{"http://x.test/pic.png"});

  const auto first = process->layOut(320, 400, {});
  ASSERT_TRUE(first);
  web::PageDocument here(kPage, "http://x.test/a.html");
  here.layout(320, 400);
  EXPECT_TRUE(samePixels(drawn(first->drawing), drawn(here.drawing())));
  EXPECT_EQ(first->links.find("Next page"), std::optional<std::string>("http://x.test/next.html"));
  ASSERT_EQ(first->tops.size(), 1u);
  EXPECT_EQ(first->tops[0].second, "http://x.test/pic.png");

  const auto again = process->layOut(100, 400, {{"http://x.test/pic.png", {300, 200}}});
  ASSERT_TRUE(again);
  EXPECT_GT(again->drawing.size().height, first->drawing.size().height + 100);
  const pid_t pid = process->pid();
  process.reset();
  EXPECT_TRUE(gone(pid));
}

class PageProcessViewTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    h.window()->addSubview(webView);
  }
  void TearDown() override {
    web::Page::holdEngineForTests(nullptr);
    web::PageProcess::setBudgetForTests(std::nullopt);
    if (webView) webView->removeFromSuperview();
    webView.reset();
    ReaderFixture::TearDown();
  }
  web::Page* page() const { return harness::pageOf(*webView); }
  bool settle() {
    return h.runUntilDoneOrIdle([&] { return !webView->isLoading(); });
  }
  // The page's thread, as it takes its process: every process at rest is
  // stopped, one at least, so that the next taken (the plain reading's)
  // is one of them.
  static void stopResting(Stopped& stopped) {
    EXPECT_TRUE(waitFor([] { return !web::PageProcesses::restingForTests().empty(); }));
    for (const pid_t id : web::PageProcesses::restingForTests()) stopped.stop(id);
  }
  static void advancePastPlainAfter(harness::AppHarness& h) {
    h.advance(std::chrono::duration<double>(web::Page::kPlainAfter).count());
  }

  std::shared_ptr<web::WebView> webView = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 600});
};

// A page whose work passes its budget of CPU time or of memory ends there,
// its process with it, and the page shows its text plainly at once rather
// than a second later.
TEST_F(PageProcessViewTest, APagePastItsBudgetEndsAndShowsItsTextPlainly) {
  std::string long_;
  while (long_.size() < 300 * 1024) long_ += "<p>岚汐报事 more words</p>";
  struct Case {
    const char* name;
    web::PageProcess::Budget budget;
    bool spins;
    std::string body;
  };
  const Case cases[] = {
      {"cpu", {50ms, std::size_t{1} << 30}, true, "<p>岚汐报事</p>"},
      {"memory", {60000ms, std::size_t{1} << 20}, false, "<p>岚汐报事</p>" + long_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    web::PageProcess::setBudgetForTests(c.budget);
    auto pid = std::make_shared<std::atomic<pid_t>>(0);
    web::Page::holdEngineForTests([pid, spins = c.spins](web::PageProcess* process) {
      *pid = process->pid();
      if (spins) EXPECT_FALSE(process->spinForTests(0ms));
    });
    webView->loadHTMLString("<html><body>" + c.body + "</body></html>", "");
    ASSERT_TRUE(settle());
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->isPlain());
    EXPECT_GT(webView->scrollView()->contentSize().height, 20);
    EXPECT_TRUE(h.runUntilAllIdle());
    EXPECT_TRUE(waitFor([&] { return gone(*pid); }));
    // Asked for another width, it is read plainly again there.
    webView->setFrame({0, 0, 200, 600});
    webView->layoutIfNeeded();
    ASSERT_TRUE(h.runUntil([&] { return page()->laidOutWidth() == 200; }));
    EXPECT_TRUE(page()->isPlain());
    webView->setFrame({0, 0, 375, 600});
    webView->layoutIfNeeded();
    ASSERT_TRUE(h.runUntilAllIdle());
  }
}

// Leaving a page ends its work at once, however long it would run: its
// process is ended and gone, and nothing of it runs on.
TEST_F(PageProcessViewTest, LeavingAPageEndsItsProcessAtOnce) {
  std::atomic<pid_t> pid{0};
  web::Page::holdEngineForTests([&pid](web::PageProcess* process) {
    pid = process->pid();
    process->spinForTests(0ms);
  });
  webView->loadHTMLString("<p>岚汐报事</p>", "");
  ASSERT_TRUE(h.runUntil([&] { return pid != 0; }));
  webView->removeFromSuperview();
  webView.reset();
  EXPECT_TRUE(waitFor([&] { return gone(pid); }));
  EXPECT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(foundation::serialThreadsAtWork(), 0u);
}

// With its process and those at rest stopped, as a deadlock inside them
// would hold them, a page still shows its plain reading, made in the app,
// and those it took are ended; page after page, past the number of the
// app's workers, whose work (the pictures decoded here) goes on.
TEST_F(PageProcessViewTest, PagesShowWhileEveryProcessAtRestIsStopped) {
  std::optional<IdleBudget> idle(std::in_place, 100ms);
  Stopped stopped;
  web::Page::holdEngineForTests([&](web::PageProcess* process) {
    stopped.stop(process->pid());
    stopResting(stopped);
  });
  // Those taken by the page are gone; one stopped may still rest.
  const auto ended = [&] {
    for (const pid_t id : stopped.ids())
      if (!gone(id) && !resting(id)) return false;
    return true;
  };
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const std::size_t before = stopped.ids().size();
    webView->loadHTMLString("<p>岚汐报事 " + std::to_string(round) + "</p>", "");
    ASSERT_TRUE(h.runUntil([&] { return stopped.ids().size() >= before + 2; }));
    advancePastPlainAfter(h);
    ASSERT_TRUE(h.runUntil([&] { return page() && page()->isPlain() && !webView->isLoading(); }));
    EXPECT_GT(webView->scrollView()->contentSize().height, 20);
    EXPECT_TRUE(waitFor(ended));
  }
  web::Page::holdEngineForTests(nullptr);
  idle.reset();
  stopped.goOn();  // those still at rest serve again
  webView->loadHTMLString("<p>岚汐报事</p><img src=\"/media/banner.png\">", sim.baseUrl());
  ASSERT_TRUE(h.runUntil([&] { return page() && !page()->isPlain() && page()->picturesArrived() == 1; }));
}

// The plain reading waits for its process on a thread of the page's own,
// and leaving the page ends that process too, which here would never
// answer.
TEST_F(PageProcessViewTest, LeavingAPageEndsItsPlainReadingsProcess) {
  const IdleBudget idle(60000ms);
  Stopped stopped;
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::atomic<bool> held{false};
  web::Page::holdEngineForTests([&, released](web::PageProcess*) {
    stopResting(stopped);
    held = true;
    released.wait();
  });
  webView->loadHTMLString("<p>岚汐报事</p>", "");
  ASSERT_TRUE(h.runUntil([&] { return held.load(); }));
  advancePastPlainAfter(h);
  // The plain reading has taken one of them.
  std::vector<pid_t> taken;
  ASSERT_TRUE(waitFor([&] {
    taken.clear();
    for (const pid_t id : stopped.ids())
      if (!resting(id)) taken.push_back(id);
    return !taken.empty();
  }));
  // It waits for it on a thread of the page's, none of the app's workers.
  EXPECT_TRUE(h.runUntil([] { return foundation::globalQueueIdle(); }));
  webView->removeFromSuperview();
  webView.reset();
  for (const pid_t id : taken) EXPECT_TRUE(waitFor([&] { return gone(id); })) << id;
  EXPECT_EQ(foundation::serialThreadsAtWork(), 0u);
  release->set_value();
  EXPECT_TRUE(h.runUntilAllIdle());
}

// A page that goes while its process rests gives the process back: it lets
// go of the page and rests for the next, which it then serves.
TEST_F(PageProcessViewTest, APageLeftAtRestGivesItsProcessToTheNext) {
  webView->loadHTMLString(kPage, "http://x.test/a.html");
  ASSERT_TRUE(settle());
  ASSERT_TRUE(h.runUntilAllIdle());
  const pid_t first = page()->processIdForTests();
  ASSERT_NE(first, 0);
  webView->removeFromSuperview();
  webView = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 600});
  h.window()->addSubview(webView);
  ASSERT_TRUE(waitFor([&] {
    const auto resting = web::PageProcesses::restingForTests();
    return !resting.empty() && resting.back() == first;
  }));
  EXPECT_FALSE(gone(first));
  webView->loadHTMLString("<p>岚汐报事</p>", "");
  ASSERT_TRUE(settle());
  EXPECT_FALSE(page()->isPlain());
  EXPECT_EQ(page()->processIdForTests(), first);
}

// Pages on a navigation stack: each screen pushed covers the one below.
class PagesOutOfSightTest : public harness::PageStackFixture {
 protected:
  static std::string article(int n) {
    return "<html><head><title>第" + std::to_string(n) + "篇</title></head><body style=\"margin:0\"><h1>岚汐报事 " +
           std::to_string(n) + "</h1><p>正文 words <a href=\"next.html\">Next page</a></p>" +
           "<img src=\"/media/banner.png?" + std::to_string(n) + "\"></body></html>";
  }
  // Pushes a screen of the page, and waits until it shows laid out.
  std::shared_ptr<PageScreen> push(const std::string& html) {
    auto screen = std::make_shared<PageScreen>(html, sim.baseUrl());
    stack->pushViewController(screen, false);
    EXPECT_TRUE(h.runUntilDoneOrIdle([&] { return shownLaidOut(*screen); }));
    return screen;
  }
  static bool shownLaidOut(const PageScreen& screen) {
    const web::Page* page = screen.page();
    return page && !screen.webView->isLoading() && !page->isPlain() && !page->isLayingOut();
  }
};

// Twenty pages pushed one on another: each covered page gives its process
// back and keeps its drawing, so only the shown page's process and those
// at rest live, whatever the depth.
TEST_F(PagesOutOfSightTest, PagesPushedOneOnAnotherGiveTheirProcessesBack) {
  std::vector<std::shared_ptr<PageScreen>> screens;
  std::vector<pid_t> taken;
  for (int n = 0; n < 20; ++n) {
    screens.push_back(push(article(n)));
    ASSERT_TRUE(shownLaidOut(*screens.back()));
    taken.push_back(screens.back()->page()->processIdForTests());
    ASSERT_NE(taken.back(), 0);
  }
  const auto covered = std::vector(screens.begin(), screens.end() - 1);
  ASSERT_TRUE(h.runUntil([&] {
    return std::all_of(covered.begin(), covered.end(),
                       [](const auto& screen) { return screen->page()->processIdForTests() == 0; });
  }));
  for (const auto& screen : covered) {
    EXPECT_FALSE(screen->page()->isPlain());
    EXPECT_GT(screen->page()->drawing()->items(), 3u);
    EXPECT_TRUE(screen->page()->findLink("Next page"));
  }
  const pid_t shown = screens.back()->page()->processIdForTests();
  EXPECT_NE(shown, 0);
  // Every process a page took is the shown page's, at rest, or gone.
  EXPECT_LE(web::PageProcesses::restingForTests().size(), web::PageProcesses::kMostResting);
  ASSERT_TRUE(waitFor([&] {
    return std::all_of(taken.begin(), taken.end(), [&](pid_t id) { return id == shown || resting(id) || gone(id); });
  }));

  // A page loaded in a covered view (an article's answer that came once
  // the reader had gone on) is laid out, then rests.
  const auto& first = *screens.front();
  first.webView->loadHTMLString(article(99), sim.baseUrl());
  ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return first.webView->title() == "第99篇" && shownLaidOut(first); }));
  ASSERT_TRUE(h.runUntil([&] { return first.page()->processIdForTests() == 0; }));
  EXPECT_GT(first.page()->drawing()->items(), 3u);
}

// A covered page shown again shows its last drawing at once and takes no
// process while it needs no layout.
TEST_F(PagesOutOfSightTest, ACoveredPageShownAgainShowsItsDrawingAtOnce) {
  auto below = push(article(1));
  ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return !below->page()->isLoadingImages() && shownLaidOut(*below); }));
  const graphics::Image before = ui::captureWhole(*below->webView, 1);
  const auto drawing = below->page()->drawing();
  push(article(2));
  ASSERT_TRUE(h.runUntil([&] { return below->page()->processIdForTests() == 0; }));

  stack->popViewControllerAnimated(false);
  ASSERT_EQ(below->webView->window(), h.window().get());
  EXPECT_FALSE(below->page()->isLayingOut());
  EXPECT_EQ(below->page()->drawing(), drawing);
  EXPECT_TRUE(samePixels(ui::captureWhole(*below->webView, 1), before));
  EXPECT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(below->page()->processIdForTests(), 0);
  EXPECT_EQ(below->page()->drawing(), drawing);
}

// A covered page that must be laid out again (another width, a picture
// that arrived while it was covered) lays out nothing while covered, and
// when shown again takes a process, reads the page there anew and lays it
// out, showing its last drawing meanwhile.
TEST_F(PagesOutOfSightTest, ACoveredPageThatMustLayOutAgainDoesSoWhenShown) {
  struct Case {
    const char* name;
    bool narrower;
    bool picture;
    int article;  // a picture of its own, not in the loader's memory
  };
  for (const Case c : {Case{"width", true, false, 1}, Case{"picture", false, true, 3}}) {
    SCOPED_TRACE(c.name);
    // The picture comes while the page is covered, or before.
    if (c.picture) sim.script("/media/banner.png", *portalsim::failureAnswer({.kind = "delay"}));
    auto below = push(article(c.article));
    web::Page* page = below->page();
    ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return page->isLoadingImages() == c.picture && shownLaidOut(*below); }));
    const auto drawing = page->drawing();
    push(article(c.article + 1));
    ASSERT_TRUE(h.runUntil([&] { return page->processIdForTests() == 0; }));

    if (c.narrower) {
      below->webView->setFrame({0, 0, 300, 500});
      below->webView->layoutIfNeeded();
    }
    if (c.picture) {
      sim.clearScripts();
      ASSERT_TRUE(h.runUntil([&] { return page->picturesArrived() == 1; }));
    }
    EXPECT_TRUE(h.runUntilAllIdle());
    EXPECT_FALSE(page->isLayingOut());
    EXPECT_EQ(page->processIdForTests(), 0);
    EXPECT_EQ(page->drawing(), drawing);

    stack->popViewControllerAnimated(false);
    EXPECT_TRUE(page->isLayingOut());
    EXPECT_EQ(page->drawing(), drawing);
    EXPECT_EQ(below->webView->scrollView()->contentSize(), drawing->size());
    ASSERT_TRUE(h.runUntil([&] { return !page->isLayingOut(); }));
    EXPECT_NE(page->processIdForTests(), 0);
    EXPECT_FALSE(page->isPlain());
    if (c.narrower) EXPECT_EQ(page->laidOutWidth(), 300);
    if (c.picture) EXPECT_GT(page->size().height, drawing->size().height + 20);
    EXPECT_TRUE(page->findLink("Next page"));
    stack->popViewControllerAnimated(false);
    EXPECT_TRUE(h.runUntilAllIdle());
  }
}

// A page covered while its process works finishes that work, then rests;
// left while it rests, it gives its process back once, and the process
// serves the next page.
TEST_F(PagesOutOfSightTest, APageCoveredAtWorkRestsAfterItAndLeftThenGivesNothingBackTwice) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::atomic<pid_t> pid{0};
  web::Page::holdEngineForTests([&, released](web::PageProcess* process) {
    if (pid.exchange(process->pid()) == 0) released.wait();
  });
  auto below = std::make_shared<PageScreen>(article(1), sim.baseUrl());
  stack->pushViewController(below, false);
  ASSERT_TRUE(h.runUntil([&] { return pid != 0; }));
  const pid_t taken = pid;
  web::Page::holdEngineForTests(nullptr);
  auto above = std::make_shared<PageScreen>(article(2), sim.baseUrl());
  stack->pushViewController(above, false);
  release->set_value();
  ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return below->page() && below->page()->drawing()->items() > 3; }));
  EXPECT_FALSE(below->page()->isPlain());
  ASSERT_TRUE(waitFor([&] { return resting(taken); }));
  EXPECT_EQ(below->page()->processIdForTests(), 0);

  // The covered screen goes with the top one.
  stack->popToRootViewControllerAnimated(false);
  below.reset();
  above.reset();
  EXPECT_TRUE(h.runUntilAllIdle());
  const auto ids = web::PageProcesses::restingForTests();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), taken), 1);
  EXPECT_FALSE(gone(taken));
  auto next = push(article(3));
  EXPECT_TRUE(shownLaidOut(*next));
}

}  // namespace
