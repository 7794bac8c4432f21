#include "platform/web/Page.h"

#include <malloc.h>

#include <mutex>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/web/PageDocument.h"
#include "platform/web/PageDrawing.h"
#include "platform/web/PageImages.h"
#include "platform/web/PageLinks.h"
#include "platform/web/PlainPage.h"

namespace web {

namespace {

using foundation::SerialThread;

// The most HTML whose document goes without the allocator being asked to
// give back what it freed: a larger page leaves tens of thousands of small
// freed blocks among live ones, which the allocator keeps from the system,
// so the next screens would start 100 MB higher.
constexpr std::size_t kTrimAfter = 32 * 1024;

std::mutex holdMutex;
std::shared_ptr<const std::function<void()>> engineHold;

void holdEngine() {
  std::shared_ptr<const std::function<void()>> hold;
  {
    std::lock_guard lock(holdMutex);
    hold = engineHold;
  }
  if (hold) (*hold)();
}

}  // namespace

void Page::holdEngineForTests(std::function<void()> hold) {
  std::lock_guard lock(holdMutex);
  engineHold = hold ? std::make_shared<const std::function<void()>>(std::move(hold)) : nullptr;
}

// What the page's thread keeps between its tasks.
struct Page::Engine {
  std::unique_ptr<PageDocument> document;
  bool large = false;
  ~Engine() {
    document.reset();
    if (large) malloc_trim(0);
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
  images_ = std::make_shared<PageImages>([weak] {
    if (auto page = weak.lock()) page->imageArrived();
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
    holdEngine();
    if (SerialThread::leftBehind()) return;
    engine->large = text->size() > kTrimAfter;
    engine->document = std::make_unique<PageDocument>(*text, url, images);
    text.reset();
    if (SerialThread::leftBehind()) return;
    foundation::dispatchMain(
        [weak, title = engine->document->title(), hasPictures = images->hasPictures()]() mutable {
          if (auto page = weak.lock()) page->read(std::move(title), hasPictures);
        });
  });
  foundation::dispatchMainAfter(kPlainAfter, [weak] {
    if (auto page = weak.lock()) page->wantPlain();
  });
}

Page::~Page() {
  // What the page's thread holds goes there, after what it runs now.
  thread_.post([engine = std::move(engine_), plain = std::move(plainReading_)] {});
  // The page's pictures are the main loop's: nothing more is fetched, and
  // what is under way is let go here.
  images_->stop();
}

void Page::read(std::string title, bool hasPictures) {
  title_ = std::move(title);
  read_ = true;
  // Those in memory arrive at once, for the first layout.
  if (hasPictures) images_->fetchNear();
  startLayout();
}

void Page::layOut(int width, int viewportHeight) {
  wanted_ = {width, viewportHeight};
  if (read_ && !layingOut_) startLayout();
}

void Page::imageArrived() {
  // One under way is followed by another when pictures came meanwhile.
  if (read_ && !layingOut_) startLayout();
}

void Page::startLayout() {
  layingOut_ = true;
  const Width width = wanted_;
  const std::size_t arrivals = images_->arrivals();
  thread_.post([engine = engine_, width, arrivals, weak = weak_from_this()] {
    if (SerialThread::leftBehind() || !engine->document) return;
    auto result = std::make_shared<LaidOut>();
    engine->document->layout(width.width, width.height);
    if (SerialThread::leftBehind()) return;
    result->drawing = std::make_shared<const PageDrawing>(engine->document->drawing());
    result->links = std::make_shared<const PageLinks>(engine->document->links());
    foundation::dispatchMain([weak, result, width, arrivals] {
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

void Page::wantPlain() {
  if (laidOutOnce_) return;
  std::lock_guard lock(plainReading_->mutex);
  plainReading_->wanted = true;
  // Until the page's thread has made the HTML, it lays it out when it has.
  if (plainReading_->html) layOutPlain(plainReading_, weak_from_this());
}

void Page::layOutPlain(std::shared_ptr<Plain> plain, std::weak_ptr<Page> weak) {
  foundation::dispatchGlobal([plain = std::move(plain), weak = std::move(weak)] {
    std::shared_ptr<const std::string> html;
    {
      std::lock_guard lock(plain->mutex);
      html = plain->html;
    }
    if (!html) return;  // the engine's layout came first
    auto drawing = std::make_shared<const PageDrawing>(PlainPage(*html).drawing(plain->width));
    foundation::dispatchMain([weak, drawing = std::move(drawing)] {
      if (auto page = weak.lock()) page->showPlain(drawing);
    });
  });
}

void Page::showPlain(std::shared_ptr<const PageDrawing> drawing) {
  if (laidOutOnce_) return;
  plain_ = true;
  drawing_ = std::move(drawing);
  laidOutWidth_ = wanted_.width;
  shown_(*this);
}

graphics::Size Page::size() const { return drawing_->size(); }

graphics::Image Page::picture(const std::string& url) const { return images_->image(url); }

std::size_t Page::picturesArrived() const { return images_->arrivals(); }

std::optional<std::string> Page::linkAt(graphics::Point point) const { return links_->at(point); }

std::optional<std::string> Page::findLink(const std::string& textOrHref) const { return links_->find(textOrHref); }

bool Page::isLoadingImages() const { return images_->isLoading(); }

void Page::show(const graphics::Rect& shown) { images_->show(shown.origin.y, shown.size.height); }

}  // namespace web
