#include "platform/web/Page.h"

#include <mutex>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/web/BoundedHtml.h"
#include "platform/web/PageDrawing.h"
#include "platform/web/PageImages.h"
#include "platform/web/PageLinks.h"
#include "platform/web/PageProcesses.h"
#include "platform/web/PlainPage.h"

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

// The page's process: taken and asked on the page's thread, left from the
// main loop when the page goes, and given back at rest or ended there.
struct Page::Engine {
  std::mutex mutex;
  std::unique_ptr<PageProcess> process;  // set once, on the page's thread
  bool left = false;
  std::size_t arrivalsSent = 0;  // the page's thread's

  ~Engine() { PageProcesses::giveBack(std::move(process)); }

  // The page's thread: reads the page in a process taken for it.
  std::optional<PageReading> read(const std::string& url, std::string_view html) {
    auto taken = PageProcesses::take();
    PageProcess* asked = taken.get();
    {
      std::lock_guard lock(mutex);
      process = std::move(taken);
      if (left && process) process->leave();
    }
    holdEngine(asked);
    if (!asked) return std::nullopt;
    // The engine reads no further than its bound: the rest stays here.
    return asked->read(url, html.substr(0, HtmlBounds::kMaxInputBytes));
  }

  // The page's thread, once the process has ended: it goes, and the
  // system has all it held.
  void letGo() {
    std::lock_guard lock(mutex);
    PageProcesses::giveBack(std::move(process));
  }

  // Any thread: the page has gone.
  void leave() {
    std::lock_guard lock(mutex);
    left = true;
    if (process) process->leave();
  }

  pid_t pid() {
    std::lock_guard lock(mutex);
    return process && !process->hasEnded() ? process->pid() : 0;
  }
};

// The page's HTML, kept as soon as the page's thread has made it, for a
// worker to read plainly and lay out if the engine is late, until the
// engine's layout shows.
struct Page::Plain {
  std::mutex mutex;
  std::shared_ptr<const std::string> html;
  bool wanted = false;
  int width = 0;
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
  thread_.post([engine = engine_, plain = plainReading_, images = images_, url = url_, html = std::move(html), weak] {
    auto text = std::make_shared<const std::string>(html());
    if (SerialThread::leftBehind()) return;
    {
      std::lock_guard lock(plain->mutex);
      plain->html = text;
      if (plain->wanted) layOutPlain(plain, weak);
    }
    auto reading = engine->read(url, *text);
    text.reset();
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
  engine_->leave();
  // What the page's thread holds goes there, after what it runs now.
  thread_.post([engine = std::move(engine_), plain = std::move(plainReading_)] {});
  // The page's pictures are the main loop's: nothing more is fetched, and
  // what is under way is let go here.
  images_->stop();
}

pid_t Page::processIdForTests() const { return engine_->pid(); }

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
  if (read_ && !layingOut_) startLayout();
}

void Page::imageArrived() {
  // One under way is followed by another when pictures came meanwhile.
  if (read_ && !layingOut_ && !engineEnded_) startLayout();
}

void Page::startLayout() {
  layingOut_ = true;
  const Width width = wanted_;
  thread_.post([engine = engine_, images = images_, width, weak = weak_from_this()] {
    if (SerialThread::leftBehind() || !engine->process) return;
    auto arrived = images->arrivedSince(engine->arrivalsSent);
    engine->arrivalsSent += arrived.size();
    auto layout = engine->process->layOut(width.width, width.height, arrived);
    if (SerialThread::leftBehind()) return;
    if (!layout) return endEngine(*engine, weak);
    for (const std::string& wanted : layout->wanted) images->want(wanted);
    images->place(layout->tops, layout->drawing);
    auto result = std::make_shared<LaidOut>();
    result->drawing = std::make_shared<const PageDrawing>(std::move(layout->drawing));
    result->links = std::make_shared<const PageLinks>(std::move(layout->links));
    foundation::dispatchMain([weak, result, width, arrivals = engine->arrivalsSent] {
      if (auto page = weak.lock()) page->laidOut(*result, width, arrivals);
    });
  });
}

void Page::laidOut(LaidOut& result, Width width, std::size_t arrivals) {
  layingOut_ = false;
  drawing_ = std::move(result.drawing);
  links_ = std::move(result.links);
  laidOutWidth_ = width.width;
  plain_ = false;
  if (!std::exchange(laidOutOnce_, true)) {
    std::lock_guard lock(plainReading_->mutex);
    plainReading_->html.reset();
  }
  shown_(*this);
  // A picture that came meanwhile may have missed the layout.
  if (!layingOut_ && (wanted_ != width || images_->arrivals() != arrivals)) startLayout();
}

void Page::endEngine(Engine& engine, const std::weak_ptr<Page>& weak) {
  engine.letGo();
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
  if (laidOutOnce_) return;
  std::lock_guard lock(plainReading_->mutex);
  plainReading_->wanted = true;
  plainReading_->width = wanted_.width;
  // Until the page's thread has made the HTML, it lays it out when it has.
  if (plainReading_->html) layOutPlain(plainReading_, weak_from_this());
}

void Page::layOutPlain(std::shared_ptr<Plain> plain, std::weak_ptr<Page> weak) {
  foundation::dispatchGlobal([plain = std::move(plain), weak = std::move(weak)] {
    std::shared_ptr<const std::string> html;
    int width = 0;
    {
      std::lock_guard lock(plain->mutex);
      html = plain->html;
      width = plain->width;
    }
    if (!html) return;  // the engine's layout came first
    // Laid out in a process of its own, as the engine's is, so that no page
    // work measures text under the app's lock; here only when none starts.
    // It reads what the engine would: the markup's first megabyte.
    const std::string_view markup = std::string_view(*html).substr(0, HtmlBounds::kMaxInputBytes);
    std::optional<PageDrawing> read;
    if (auto process = PageProcesses::take()) {
      read = process->readPlainly(markup, width);
      PageProcesses::giveBack(std::move(process));
    }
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
