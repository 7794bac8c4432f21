#include "platform/web/PageImages.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

namespace web {

PageImages::PageImages(std::function<void()> onArrival) : state_(std::make_shared<State>()) {
  state_->onArrival = std::move(onArrival);
}

PageImages::~PageImages() {
  // A page dropped off the main loop (the process ending) leaves its loads
  // to finish for no one: the loader lets go of views that have gone.
  if (!foundation::RunLoop::main().isLoopThread()) return;
  for (auto& [url, entry] : state_->entries) {
    if (entry.pending && entry.holder) ui::ImageLoader::shared().cancel(*entry.holder);
  }
}

void PageImages::fetch(const std::string& url) {
  if (url.empty()) return;
  if (foundation::RunLoop::main().isLoopThread()) {
    start(url);
    return;
  }
  std::lock_guard lock(state_->mutex);
  if (state_->entries.try_emplace(url).second) state_->queued.push_back(url);
}

bool PageImages::fetchQueued() {
  std::vector<std::string> queued;
  {
    std::lock_guard lock(state_->mutex);
    queued.swap(state_->queued);
  }
  for (const std::string& url : queued) start(url);
  return !queued.empty();
}

void PageImages::start(const std::string& url) {
  auto holder = std::make_shared<ui::ImageView>();
  {
    std::lock_guard lock(state_->mutex);
    Entry& entry = state_->entries[url];
    if (entry.holder || !entry.pending) return;
    entry.holder = holder;
  }
  std::weak_ptr<State> weak = state_;
  state_->fetching = true;
  ui::ImageLoader::shared().setImageWithURL(
      holder, url, {}, [weak, url](const graphics::Image& image, ui::ImageLoadError) {
        auto state = weak.lock();
        if (!state) return;
        {
          std::lock_guard lock(state->mutex);
          Entry& done = state->entries[url];
          done.pending = false;
          done.image = image;
          if (image) ++state->arrivals;
        }
        if (image && !state->fetching && state->onArrival) state->onArrival();
      });
  state_->fetching = false;
}

graphics::Image PageImages::image(const std::string& url) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->entries.find(url);
  return found == state_->entries.end() ? graphics::Image{} : found->second.image;
}

bool PageImages::hasPending() const {
  std::lock_guard lock(state_->mutex);
  for (const auto& [url, entry] : state_->entries) {
    if (entry.pending) return true;
  }
  return false;
}

std::size_t PageImages::arrivals() const {
  std::lock_guard lock(state_->mutex);
  return state_->arrivals;
}

}  // namespace web
