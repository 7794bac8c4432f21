#include "platform/web/Page.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/html/BoundedHtml.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/pagewire/PageLinks.h"
#include "platform/pagewire/PlainPage.h"
#include "platform/web/PageImages.h"
#include "platform/web/PageProcesses.h"

namespace web {

namespace {

using foundation::SerialThread;

std::mutex holdMutex;
std::shared_ptr<const std::function<void(PageProcess*)>> engineHold;

void holdEngine(PageProcess* process) {
  std::shared_ptr<const std::function<void(PageProcess*)>> hold;
  {
    std::lock_guard lock(holdMutex);
    hold = engineHold;
  }
  if (hold) (*hold)(process);
}

}  // namespace

void Page::holdEngineForTests(std::function<void(PageProcess* process)> hold) {
  std::lock_guard lock(holdMutex);
  engineHold = hold ? std::make_shared<const std::function<void(PageProcess*)>>(std::move(hold)) : nullptr;
}

// A process the page holds: taken and asked on one of the page's threads,
// left from the main loop when the page goes, and given back at rest or
// ended there.
struct Page::Held {
  // Whether the process rests between what it is asked (the engine's, held
  // as long as the page) and goes back to the pool when the page goes at
  // such a time, or is held only while it works (the plain reading's) and
  // ends with the page whenever it goes.
  explicit Held(bool rests) : rests(rests) {}
  const bool rests;
  std::mutex mutex;
  std::unique_ptr<PageProcess> process;  // set and given back on the asking thread
  bool left = false;

  ~Held() { PageProcesses::giveBack(std::move(process)); }

  // The asking thread: a process for the page; null when none starts.
  PageProcess* take() {
    auto taken = PageProcesses::take();
    PageProcess* asked = taken.get();
    std::lock_guard lock(mutex);
    process = std::move(taken);
    if (left) leaveProcess();
    return asked;
  }

  // The asking thread, once done with it or once it has ended: another
  // page may take it, or the system has all it held.
  void giveBack() {
    std::lock_guard lock(mutex);
    PageProcesses::giveBack(std::move(process));
  }

  // Any thread: the page has gone.
  void leave() {
    std::lock_guard lock(mutex);
    left = true;
    leaveProcess();
  }

  void leaveProcess() {
    if (!process) return;
    process->leave();
    if (!rests) process->end();
  }

  pid_t pid() {
    std::lock_guard lock(mutex);
    return process && !process->hasEnded() ? process->pid() : 0;
  }
};

// The engine's process, held by the page's thread from the page's reading
// until the page goes, or until it rests out of sight; the next layout
// then reads the page again in a process taken anew.
struct Page::Engine {
  Held held{true};
  std::atomic<bool> outOfSight{false};  // the main loop's, read on the page's thread
  // The page's thread's. The page as far as the engine reads it, and the
  // size of each picture that arrived, in turn, and how many of them the
  // process held has been sent: a process taken anew is sent them all.
  std::string url;
  std::shared_ptr<const std::string> html;
  std::vector<std::pair<std::string, graphics::Size>> arrived;
  std::size_t arrivalsSent = 0;
  bool ended = false;
  bool readAgain = false;

  // The page's thread: reads the page in a process taken for it.
  std::optional<PageReading> read() {
    for (;;) {
      PageProcess* asked = held.take();
      arrivalsSent = 0;
      holdEngine(asked);
      if (!asked) return std::nullopt;
      auto reading = asked->read(url, *html);
      if (reading || !readsAgain(*asked)) return reading;
    }
  }

  // The page's thread: lays the page out in the process held, or in one
  // taken anew that reads the page first.
  std::optional<PageLayout> layOut(const PageImages& images, Width width) {
    for (;;) {
      if (!held.process && !read()) return std::nullopt;
      if (SerialThread::leftBehind()) return std::nullopt;
      for (auto& picture : images.arrivedSince(arrived.size())) arrived.push_back(std::move(picture));
      const std::vector<std::pair<std::string, graphics::Size>> unsent(
          arrived.begin() + static_cast<std::ptrdiff_t>(arrivalsSent), arrived.end());
      arrivalsSent = arrived.size();
      PageProcess& process = *held.process;
      auto layout = process.layOut(width.width, width.height, unsent);
      if (layout || !readsAgain(process)) return layout;
    }
  }

  // The page's thread, once the process asked has answered nothing: one
  // that stopped answering may only have looked so on a machine busier
  // than its watch allows for, so the page is read once more in another
  // before it does without the engine.
  bool readsAgain(const PageProcess& process) {
    if (readAgain || !process.stoppedAnswering() || SerialThread::leftBehind()) return false;
    readAgain = true;
    held.giveBack();
    return true;
  }

  // The page's thread, between its tasks: out of sight, the page gives its
  // process back for another page to take.
  void rest() {
    if (outOfSight) held.giveBack();
  }
};

// The page's HTML, kept as soon as the page's thread has made it, to be
// read plainly and laid out if the engine is late, until the engine's
// layout shows. It is read on a thread of the page's own beside the
// engine's, in a process of its own, which the page holds while it reads:
// the engine's may be the one that does not answer.
struct Page::Plain {
  std::mutex mutex;
  std::shared_ptr<const std::string> html;
  bool wanted = false;
  int width = 0;
  Held held{false};  // the reading thread's
};

struct Page::LaidOut {
  std::shared_ptr<const PageDrawing> drawing;
  std::shared_ptr<const PageLinks> links;
};

Page::Page(std::string url, Width viewport, Shown shown)
    : url_(std::move(url)),
      shown_(std::move(shown)),
      drawing_(std::make_shared<PageDrawing>()),
      links_(std::make_shared<PageLinks>()),
      wanted_(viewport),
      engine_(std::make_shared<Engine>()),
      plainReading_(std::make_shared<Plain>()) {
  plainReading_->width = viewport.width;
}

std::shared_ptr<Page> Page::make(std::function<std::string()> html, std::string url, graphics::Size viewport,
                                 Shown shown) {
  std::shared_ptr<Page> page(
      new Page(std::move(url), {static_cast<int>(viewport.width), static_cast<int>(viewport.height)}, std::move(shown)));
  page->start(std::move(html));
  return page;
}

void Page::start(std::function<std::string()> html) {
  std::weak_ptr<Page> weak = weak_from_this();
  images_ = std::make_shared<PageImages>(
      [weak] {
        if (auto page = weak.lock()) page->imageArrived();
      },
      [weak] {
        // Its size has not changed: the layout shown stands, and is drawn again.
        if (auto page = weak.lock(); page && page->laidOutOnce_) page->shown_(*page);
      });
  images_->setViewportHeight(wanted_.height);
  engine_->url = url_;
  thread_.post([engine = engine_, plain = plainReading_, images = images_, html = std::move(html), weak] {
    auto text = std::make_shared<const std::string>(html());
    if (SerialThread::leftBehind()) return;
    {
      std::lock_guard lock(plain->mutex);
      plain->html = text;
      if (plain->wanted) {
        foundation::dispatchMain([weak] {
          if (auto page = weak.lock()) page->layOutPlain();
        });
      }
    }
    // The engine reads no further than its bound: only that is kept, to be
    // read again in another process.
    engine->html = text->size() <= HtmlBounds::kMaxInputBytes
                       ? std::move(text)
                       : std::make_shared<const std::string>(text->substr(0, HtmlBounds::kMaxInputBytes));
    auto reading = engine->read();
    if (!reading) return endEngine(*engine, weak);
    for (const std::string& wanted : reading->wanted) images->want(wanted);
    foundation::dispatchMain([weak, title = std::move(reading->title), hasPictures = images->hasPictures()]() mutable {
      if (auto page = weak.lock()) page->read(std::move(title), hasPictures);
    });
  });
  foundation::dispatchMainAfter(kPlainAfter, [weak] {
    if (auto page = weak.lock()) page->wantPlain();
  });
}

Page::~Page() {
  // The page's work ends now, wherever it stands: a process at work ends,
  // and gives all it held back to the system.
  engine_->held.leave();
  plainReading_->held.leave();
  // What the page's threads hold goes there, after what they run now.
  thread_.post([engine = std::move(engine_)] {});
  if (plainThread_) plainThread_->post([plain = std::move(plainReading_)] {});
  // The page's pictures are the main loop's: nothing more is fetched, and
  // what is under way is let go here.
  images_->stop();
}

pid_t Page::processIdForTests() const { return engine_->held.pid(); }

void Page::read(std::string title, bool hasPictures) {
  title_ = std::move(title);
  read_ = true;
  // Those in memory arrive at once, for the first layout.
  if (hasPictures) images_->fetchNear();
  startLayout();
}

void Page::layOut(int width, int viewportHeight) {
  wanted_ = {width, viewportHeight};
  if (engineEnded_) {
    // Shown plainly for good, the page is read plainly again at the width.
    if (plain_ && width != laidOutWidth_) wantPlain();
    return;
  }
  // Out of sight, the layout waits until the page shows again.
  if (read_ && !layingOut_ && !(outOfSight_ && laidOutOnce_)) startLayout();
}

void Page::imageArrived() {
  // One under way is followed by another when pictures came meanwhile.
  if (read_ && !layingOut_ && !engineEnded_ && !(outOfSight_ && laidOutOnce_)) startLayout();
}

void Page::setOutOfSight(bool outOfSight) {
  if (outOfSight == outOfSight_) return;
  outOfSight_ = outOfSight;
  engine_->outOfSight = outOfSight;
  images_->setOutOfSight(outOfSight);
  if (outOfSight) return rest();
  // A page never laid out is still at its first layout, which goes on out
  // of sight.
  if (read_ && laidOutOnce_ && !layingOut_ && !engineEnded_ && isLayoutStale()) startLayout();
}

bool Page::isLayoutStale() const { return wanted_ != laidOut_ || images_->arrivals() != laidOutArrivals_; }

void Page::rest() {
  // The layout under way, or the first one, is finished first: it is what
  // shows when the page is seen again.
  if (!outOfSight_ || !laidOutOnce_ || layingOut_ || engineEnded_) return;
  thread_.post([engine = engine_] { engine->rest(); });
}

void Page::startLayout() {
  layingOut_ = true;
  const Width width = wanted_;
  thread_.post([engine = engine_, images = images_, width, weak = weak_from_this()] {
    if (SerialThread::leftBehind() || engine->ended) return;
    auto layout = engine->layOut(*images, width);
    if (SerialThread::leftBehind()) return;
    if (!layout) return endEngine(*engine, weak);
    for (const std::string& wanted : layout->wanted) images->want(wanted);
    images->place(layout->tops, layout->drawing);
    auto result = std::make_shared<LaidOut>();
    result->drawing = std::make_shared<const PageDrawing>(std::move(layout->drawing));
    result->links = std::make_shared<const PageLinks>(std::move(layout->links));
    foundation::dispatchMain([weak, result, width, arrivals = engine->arrived.size()] {
      if (auto page = weak.lock()) page->laidOut(*result, width, arrivals);
    });
  });
}

void Page::laidOut(LaidOut& result, Width width, std::size_t arrivals) {
  layingOut_ = false;
  drawing_ = std::move(result.drawing);
  links_ = std::move(result.links);
  laidOutWidth_ = width.width;
  laidOut_ = width;
  laidOutArrivals_ = arrivals;
  plain_ = false;
  if (!std::exchange(laidOutOnce_, true)) {
    std::lock_guard lock(plainReading_->mutex);
    plainReading_->html.reset();
  }
  shown_(*this);
  if (layingOut_) return;
  // A picture that came meanwhile may have missed the layout; out of
  // sight, it is laid out with it when the page shows again.
  if (!outOfSight_ && isLayoutStale()) return startLayout();
  rest();
}

void Page::endEngine(Engine& engine, const std::weak_ptr<Page>& weak) {
  engine.ended = true;
  engine.html.reset();
  engine.held.giveBack();
  foundation::dispatchMain([weak] {
    if (auto page = weak.lock()) page->engineEnded();
  });
}

void Page::engineEnded() {
  engineEnded_ = true;
  layingOut_ = false;
  // A page laid out before keeps its last layout; one never laid out shows
  // its text plainly now rather than after kPlainAfter.
  wantPlain();
}

void Page::wantPlain() {
  // One asked for at this width is under way or shows already: the engine
  // that ends while its plain reading is made needs no other.
  if (laidOutOnce_ || plainAsked_ == wanted_.width) return;
  plainAsked_ = wanted_.width;
  std::lock_guard lock(plainReading_->mutex);
  plainReading_->wanted = true;
  plainReading_->width = wanted_.width;
  // Until the page's thread has made the HTML, it asks when it has.
  if (plainReading_->html) layOutPlain();
}

void Page::layOutPlain() {
  if (!plainThread_) plainThread_.emplace();
  plainThread_->post([plain = plainReading_, weak = weak_from_this()] {
    std::shared_ptr<const std::string> html;
    int width = 0;
    {
      std::lock_guard lock(plain->mutex);
      html = plain->html;
      width = plain->width;
    }
    if (!html) return;  // the engine's layout came first
    // Laid out in a process of its own, as the engine's is, so that no page
    // work measures text under the app's lock; here only when none starts
    // or answers. It reads what the engine would: the markup's first
    // megabyte.
    const std::string_view markup = std::string_view(*html).substr(0, HtmlBounds::kMaxInputBytes);
    std::optional<PageDrawing> read;
    if (PageProcess* process = plain->held.take()) read = process->readPlainly(markup, width);
    plain->held.giveBack();
    if (SerialThread::leftBehind()) return;
    if (!read) read = PlainPage(markup).drawing(width);
    auto drawing = std::make_shared<const PageDrawing>(std::move(*read));
    foundation::dispatchMain([weak, drawing = std::move(drawing), width] {
      if (auto page = weak.lock()) page->showPlain(drawing, width);
    });
  });
}

void Page::showPlain(std::shared_ptr<const PageDrawing> drawing, int width) {
  if (laidOutOnce_) return;
  plain_ = true;
  drawing_ = std::move(drawing);
  laidOutWidth_ = width;
  shown_(*this);
}

graphics::Size Page::size() const { return drawing_->size(); }

graphics::Image Page::picture(const std::string& url) const { return images_->image(url); }

std::size_t Page::picturesArrived() const { return images_->comings(); }

std::size_t Page::pictureBytes() const { return images_->bytesHeld(); }

std::optional<std::string> Page::linkAt(graphics::Point point) const { return links_->at(point); }

std::optional<std::string> Page::findLink(const std::string& textOrHref) const { return links_->find(textOrHref); }

bool Page::isLoadingImages() const { return images_->isLoading(); }

void Page::show(const graphics::Rect& shown) { images_->show(shown.origin.y, shown.size.height); }

}  // namespace web
