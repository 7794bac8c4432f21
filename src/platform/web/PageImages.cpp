#include "platform/web/PageImages.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

namespace web {

namespace {

enum class Stage { waiting, underWay, done };

struct Entry {
  std::string url;
  // The loader serves views; this one only carries the picture. Going, it
  // lets go of its load.
  std::shared_ptr<ui::ImageView> holder;
  graphics::Image image;
  Stage stage = Stage::waiting;
};

}  // namespace

struct PageImages::State : std::enable_shared_from_this<State> {
  // Over the entries, their places and the counts; never held while the
  // loader or the page runs.
  mutable std::mutex mutex;
  std::vector<Entry> entries;  // in the page's order
  std::unordered_map<std::string, std::size_t> byUrl;
  std::vector<std::pair<int, std::size_t>> places;  // each picture's top, by top
  bool placed = false;
  double shownTop = 0;
  double shownHeight = 0;
  bool shown = false;
  bool stopped = false;
  std::size_t underWay = 0;
  std::vector<std::size_t> cameIn;  // the entries that arrived, in turn
  std::function<void()> onArrival;
  // The main loop's: a load being started, whose picture may be served at
  // once; and an arrival to tell on a later turn.
  bool starting = false;
  bool servedAtOnce = false;
  bool telling = false;

  // Under the lock: the next picture to fetch, if any, marked under way.
  std::optional<std::size_t> takeNext() {
    if (stopped || underWay >= kAtOnce) return std::nullopt;
    const auto take = [&](std::size_t index) {
      entries[index].stage = Stage::underWay;
      ++underWay;
      return index;
    };
    if (!placed) {
      for (std::size_t i = 0; i < std::min(entries.size(), kNear); ++i) {
        if (entries[i].stage == Stage::waiting) return take(i);
      }
      return std::nullopt;
    }
    // What shows, then a screen below it, then a screen above.
    const std::pair<double, double> bands[] = {{shownTop, shownTop + shownHeight},
                                               {shownTop + shownHeight, shownTop + 2 * shownHeight},
                                               {shownTop - shownHeight, shownTop}};
    std::size_t seen = 0;
    for (const auto& [from, to] : bands) {
      auto at = std::lower_bound(places.begin(), places.end(), from,
                                 [](const std::pair<int, std::size_t>& place, double y) { return place.first < y; });
      for (; at != places.end() && at->first < to; ++at) {
        if (++seen > kNear) return std::nullopt;
        if (entries[at->second].stage == Stage::waiting) return take(at->second);
      }
    }
    return std::nullopt;
  }

  // Starts what takeNext gives; true when a picture was served at once.
  bool fetchNear() {
    bool served = false;
    for (;;) {
      std::string url;
      std::shared_ptr<ui::ImageView> holder;
      std::optional<std::size_t> next;
      {
        std::lock_guard lock(mutex);
        next = takeNext();
        if (!next) break;
        url = entries[*next].url;
        holder = entries[*next].holder = std::make_shared<ui::ImageView>();
      }
      std::weak_ptr<State> weak = weak_from_this();
      starting = true;
      servedAtOnce = false;
      ui::ImageLoader::shared().setImageWithURL(
          holder, url, {}, [weak, index = *next](const graphics::Image& image, ui::ImageLoadError) {
            if (auto state = weak.lock()) state->arrived(index, image);
          });
      starting = false;
      served = served || servedAtOnce;
    }
    return served;
  }

  void arrived(std::size_t index, const graphics::Image& image) {
    {
      std::lock_guard lock(mutex);
      Entry& entry = entries[index];
      entry.stage = Stage::done;
      entry.image = image;
      entry.holder.reset();
      --underWay;
      if (image) cameIn.push_back(index);
    }
    if (starting) {
      servedAtOnce = servedAtOnce || image;
      return;
    }
    const bool served = fetchNear();
    if ((image || served) && onArrival) onArrival();
  }

  // Served at once, pictures reach the page on a later turn, not inside
  // the layout or the scrolling that asked for them.
  void tellLater() {
    if (std::exchange(telling, true)) return;
    foundation::dispatchMain([weak = weak_from_this()] {
      auto state = weak.lock();
      if (!state) return;
      state->telling = false;
      if (state->onArrival) state->onArrival();
    });
  }
};

PageImages::PageImages(std::function<void()> onArrival) : state_(std::make_shared<State>()) {
  state_->onArrival = std::move(onArrival);
}

PageImages::~PageImages() = default;

void PageImages::stop() {
  std::vector<std::shared_ptr<ui::ImageView>> holders;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    for (Entry& entry : state_->entries) {
      if (entry.holder) holders.push_back(std::move(entry.holder));
    }
  }
  state_->onArrival = nullptr;
}

void PageImages::want(const std::string& url) {
  if (url.empty()) return;
  std::lock_guard lock(state_->mutex);
  if (state_->byUrl.try_emplace(url, state_->entries.size()).second) state_->entries.emplace_back().url = url;
}

void PageImages::place(const std::vector<std::pair<int, std::string>>& tops) {
  std::vector<std::pair<int, std::size_t>> places;
  places.reserve(tops.size());
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& [top, url] : tops) {
      if (const auto found = state_->byUrl.find(url); found != state_->byUrl.end()) places.emplace_back(top, found->second);
    }
  }
  std::sort(places.begin(), places.end());
  std::lock_guard lock(state_->mutex);
  state_->places = std::move(places);
  state_->placed = true;
}

void PageImages::setViewportHeight(double height) {
  std::lock_guard lock(state_->mutex);
  if (!state_->shown) state_->shownHeight = height;
}

void PageImages::show(double top, double height) {
  {
    std::lock_guard lock(state_->mutex);
    state_->shownTop = top;
    state_->shownHeight = height;
    state_->shown = true;
  }
  fetchNear();
}

bool PageImages::fetchNear() {
  const bool served = state_->fetchNear();
  bool placed = false;
  {
    std::lock_guard lock(state_->mutex);
    placed = state_->placed;
  }
  if (served && placed) state_->tellLater();
  return served;
}

graphics::Image PageImages::image(const std::string& url) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->byUrl.find(url);
  return found == state_->byUrl.end() ? graphics::Image{} : state_->entries[found->second].image;
}

bool PageImages::hasPictures() const {
  std::lock_guard lock(state_->mutex);
  return !state_->entries.empty();
}

bool PageImages::isLoading() const {
  std::lock_guard lock(state_->mutex);
  return state_->underWay > 0;
}

std::size_t PageImages::arrivals() const {
  std::lock_guard lock(state_->mutex);
  return state_->cameIn.size();
}

std::vector<std::pair<std::string, graphics::Size>> PageImages::arrivedSince(std::size_t seen) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::pair<std::string, graphics::Size>> since;
  for (std::size_t i = seen; i < state_->cameIn.size(); ++i) {
    const Entry& entry = state_->entries[state_->cameIn[i]];
    since.emplace_back(entry.url, entry.image.size());
  }
  return since;
}

}  // namespace web
