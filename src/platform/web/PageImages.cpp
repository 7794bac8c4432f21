#include "platform/web/PageImages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageMemoryCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace web {

namespace {

enum class Stage { waiting, underWay, done };

struct Entry {
  std::string url;
  // The loader serves views; this one only carries the picture. Going, it
  // lets go of its load.
  std::shared_ptr<ui::ImageView> holder;
  graphics::Image image;  // while held
  // Known from the first arrival on, and kept while the pixels are let go:
  // the layout gave the picture its room by this size.
  bool arrived = false;
  graphics::Size size;
  std::size_t bytes = 0;
  // Among those held near what shows, as last reckoned: one let go of is
  // fetched again only then.
  bool kept = true;
  // The parts of the page it covers as last laid out, top and bottom, one
  // for each place it has (a picture may show more than once).
  std::vector<std::pair<double, double>> spans;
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
  double tallest = 0;  // the most a picture covers below its top
  bool placed = false;
  double shownTop = 0;
  double shownHeight = 0;
  bool shown = false;
  // Which way the reader last scrolled: pictures ahead come first.
  bool down = true;
  bool outOfSight = false;
  bool stopped = false;
  std::size_t underWay = 0;
  std::vector<std::size_t> cameIn;  // the entries that arrived, in turn
  std::size_t comings = 0;
  std::vector<std::size_t> held;  // the entries whose pixels are held
  std::size_t heldBytes = 0;
  // Those let go of that are near enough to be fetched again, nearest
  // first.
  std::vector<std::size_t> again;
  std::function<void()> onArrival;
  std::function<void()> onDecodedAgain;
  // The main loop's: a load being started, whose picture may be served at
  // once; what came in and is not yet told; and a telling on a later turn.
  bool starting = false;
  bool servedAtOnce = false;
  bool newArrived = false;
  bool decodedAgain = false;
  bool telling = false;

  std::vector<std::pair<int, std::size_t>>::const_iterator placedFrom(double y) const {
    return std::lower_bound(places.begin(), places.end(), y,
                            [](const std::pair<int, std::size_t>& place, double top) { return place.first < top; });
  }

  // Under the lock: the next picture to fetch, if any, marked under way.
  std::optional<std::size_t> takeNext() {
    if (stopped || outOfSight || underWay >= kAtOnce) return std::nullopt;
    const auto take = [&](std::size_t index) {
      entries[index].stage = Stage::underWay;
      ++underWay;
      return index;
    };
    if (!placed) {
      for (std::size_t i = 0; i < std::min(entries.size(), kNear); ++i) {
        if (entries[i].stage == Stage::waiting && entries[i].kept) return take(i);
      }
      return std::nullopt;
    }
    for (const std::size_t index : again) {
      if (entries[index].stage == Stage::waiting) return take(index);
    }
    // New ones: what shows, then the screens ahead of the scroll, then a
    // screen behind it.
    const double ahead = kAheadScreens * shownHeight;
    const double shownBottom = shownTop + shownHeight;
    const std::pair<double, double> bands[] = {
        {shownTop, shownBottom},
        down ? std::pair{shownBottom, shownBottom + ahead} : std::pair{shownTop - ahead, shownTop},
        down ? std::pair{shownTop - shownHeight, shownTop} : std::pair{shownBottom, shownBottom + shownHeight}};
    std::size_t seen = 0;
    for (const auto& [from, to] : bands) {
      for (auto at = placedFrom(from); at != places.end() && at->first < to; ++at) {
        if (++seen > kNear) return std::nullopt;
        const Entry& entry = entries[at->second];
        if (entry.stage == Stage::waiting && entry.kept) return take(at->second);
      }
    }
    return std::nullopt;
  }

  // Under the lock: reckons which pictures are held, those ahead of the
  // scroll before those behind it, and lets go of the others' pixels,
  // which it hands back to be freed outside the lock. Those wanted (near
  // enough, within a share of the budget) are decoded again; one held
  // already stays until it is farther or past the whole budget, so that a
  // reader who turns back, or a glide that overshoots, finds it there.
  std::vector<graphics::Image> letGoOfFar() {
    again.clear();
    if (!placed) return {};
    const double shownBottom = shownTop + shownHeight;
    const double reach = kLetGoScreens * shownHeight;
    struct Near {
      double rank;  // the distance, behind the scroll weighed as farther
      double distance;
      std::size_t index;
      auto operator<=>(const Near&) const = default;
    };
    std::vector<Near> near;
    const auto consider = [&](std::size_t index) {
      Entry& entry = entries[index];
      if (outOfSight) {
        entry.kept = false;
        return;
      }
      if (entry.spans.empty()) return;  // not laid out: left as it is
      double distance = std::numeric_limits<double>::infinity();
      double rank = distance;
      for (const auto& [top, bottom] : entry.spans) {
        const double below = top - shownBottom, above = shownTop - bottom;
        const double gap = std::max({0.0, below, above});
        const bool behind = down ? above > 0 : below > 0;
        distance = std::min(distance, gap);
        rank = std::min(rank, behind ? kBehindWeight * gap : gap);
      }
      if (distance > reach) {
        entry.kept = false;
        return;
      }
      near.push_back({rank, distance, index});
    };
    // A picture may cover the band from a top above it.
    for (auto at = placedFrom(shownTop - reach - tallest); at != places.end() && at->first <= shownBottom + reach; ++at)
      consider(at->second);
    for (const std::size_t index : held) consider(index);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    const std::size_t budget = budgetBytes();
    const auto wantedBytes = static_cast<std::size_t>(kWantedShare * static_cast<double>(budget));
    const double wantedReach = kAheadScreens * shownHeight;
    std::size_t bytes = 0;
    for (const auto& [rank, distance, index] : near) {
      Entry& entry = entries[index];
      const bool wanted = distance <= 0 || (rank <= wantedReach && bytes + entry.bytes <= wantedBytes);
      entry.kept = wanted || (entry.image && bytes + entry.bytes <= budget);
      if (entry.kept) bytes += entry.bytes;
      if (wanted && entry.arrived) again.push_back(index);
    }
    std::vector<graphics::Image> gone;
    std::erase_if(held, [&](std::size_t index) {
      Entry& entry = entries[index];
      if (entry.kept) return false;
      gone.push_back(std::exchange(entry.image, {}));
      entry.stage = Stage::waiting;
      heldBytes -= entry.bytes;
      return true;
    });
    return gone;
  }

  // Starts what takeNext gives; true when a picture was served at once.
  bool fetchNear() {
    {
      // Made before the lock, the pixels let go of are freed after it.
      std::vector<graphics::Image> gone;
      std::lock_guard lock(mutex);
      gone = letGoOfFar();
    }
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
    bool seenBefore = false;
    {
      std::lock_guard lock(mutex);
      Entry& entry = entries[index];
      entry.stage = Stage::done;
      entry.holder.reset();
      --underWay;
      if (image) {
        seenBefore = entry.arrived;
        if (!seenBefore) {
          entry.arrived = true;
          entry.size = image.size();
          cameIn.push_back(index);
        }
        entry.image = image;
        entry.bytes = ui::ImageMemoryCache::costOf(image);
        held.push_back(index);
        heldBytes += entry.bytes;
        ++comings;
      }
    }
    if (image) (seenBefore ? decodedAgain : newArrived) = true;
    if (starting) {
      servedAtOnce = servedAtOnce || image;
      return;
    }
    fetchNear();
    tell();
  }

  // A picture new to the page lays it out again, which draws it too; one
  // decoded again only draws it.
  void tell() {
    const bool laidOut = std::exchange(newArrived, false);
    const bool drawn = std::exchange(decodedAgain, false);
    if (laidOut && onArrival) {
      onArrival();
    } else if (drawn && onDecodedAgain) {
      onDecodedAgain();
    }
  }

  // Served at once, pictures reach the page on a later turn, not inside
  // the layout or the scrolling that asked for them.
  void tellLater() {
    if (std::exchange(telling, true)) return;
    foundation::dispatchMain([weak = weak_from_this()] {
      auto state = weak.lock();
      if (!state) return;
      state->telling = false;
      state->tell();
    });
  }
};

std::size_t PageImages::budgetBytes() {
  const ui::Screen& screen = ui::Screen::main();
  const graphics::Size size = screen.bounds().size;
  const auto pixels = [&](double side) { return static_cast<std::size_t>(std::ceil(side * screen.scale())); };
  return kBudgetScreens * pixels(size.width) * pixels(size.height) * 4;
}

PageImages::PageImages(std::function<void()> onArrival, std::function<void()> onDecodedAgain)
    : state_(std::make_shared<State>()) {
  state_->onArrival = std::move(onArrival);
  state_->onDecodedAgain = std::move(onDecodedAgain);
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
  state_->onDecodedAgain = nullptr;
}

void PageImages::want(const std::string& url) {
  if (url.empty()) return;
  std::lock_guard lock(state_->mutex);
  if (state_->byUrl.try_emplace(url, state_->entries.size()).second) state_->entries.emplace_back().url = url;
}

void PageImages::place(const std::vector<std::pair<int, std::string>>& tops, const PageDrawing& drawing) {
  const auto areas = drawing.pictureAreas();
  std::vector<std::pair<int, std::size_t>> places;
  places.reserve(tops.size());
  std::vector<std::pair<std::size_t, std::pair<double, double>>> spans;
  spans.reserve(tops.size() + areas.size());
  {
    std::lock_guard lock(state_->mutex);
    const auto index = [&](const auto& url) {
      const auto found = state_->byUrl.find(std::string(url));
      return found == state_->byUrl.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    };
    for (const auto& [top, url] : tops) {
      if (const auto found = index(url)) {
        places.emplace_back(top, *found);
        spans.push_back({*found, {top, top}});
      }
    }
    for (const auto& [url, area] : areas) {
      if (const auto found = index(url)) spans.push_back({*found, {area.minY(), area.maxY()}});
    }
  }
  std::sort(places.begin(), places.end());
  std::lock_guard lock(state_->mutex);
  for (Entry& entry : state_->entries) entry.spans.clear();
  state_->tallest = 0;
  for (const auto& [index, span] : spans) {
    state_->entries[index].spans.push_back(span);
    state_->tallest = std::max(state_->tallest, span.second - span.first);
  }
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
    if (state_->shown && top != state_->shownTop) state_->down = top > state_->shownTop;
    state_->shownTop = top;
    state_->shownHeight = height;
    state_->shown = true;
  }
  fetchNear();
}

void PageImages::setOutOfSight(bool outOfSight) {
  {
    std::lock_guard lock(state_->mutex);
    state_->outOfSight = outOfSight;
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
  if (served && placed) {
    state_->tellLater();
  } else if (served) {
    // The first layout takes them in.
    state_->newArrived = state_->decodedAgain = false;
  }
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

std::size_t PageImages::comings() const {
  std::lock_guard lock(state_->mutex);
  return state_->comings;
}

std::vector<std::pair<std::string, graphics::Size>> PageImages::arrivedSince(std::size_t seen) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::pair<std::string, graphics::Size>> since;
  for (std::size_t i = seen; i < state_->cameIn.size(); ++i) {
    const Entry& entry = state_->entries[state_->cameIn[i]];
    since.emplace_back(entry.url, entry.size);
  }
  return since;
}

std::size_t PageImages::bytesHeld() const {
  std::lock_guard lock(state_->mutex);
  return state_->heldBytes;
}

}  // namespace web
