#include "platform/ui/Transition.h"

#include "platform/ui/View.h"

namespace ui {

namespace {

void runOnce(const std::shared_ptr<std::function<void()>>& slot) {
  if (!slot || !*slot) return;
  auto finish = std::move(*slot);
  *slot = nullptr;
  finish();
}

}  // namespace

// A container that goes away mid-animation has nothing left to finish: its
// controllers went with it.
Transition::~Transition() {
  if (pending_) *pending_ = nullptr;
}

void Transition::start(bool animated, double duration, const std::function<void()>& changes,
                       std::function<void()> finish) {
  finishNow();
  auto slot = std::make_shared<std::function<void()>>(std::move(finish));
  pending_ = slot;
  if (!animated || duration <= 0) {
    View::performWithoutAnimation(changes);
    runOnce(slot);
    return;
  }
  std::weak_ptr<std::function<void()>> weak = slot;
  View::animate(duration, changes, [weak](bool) { runOnce(weak.lock()); });
}

void Transition::finishNow() { runOnce(pending_); }

}  // namespace ui
