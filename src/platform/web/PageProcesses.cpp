#include "platform/web/PageProcesses.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/foundation/ProcessEnd.h"

namespace web {

namespace {

// What a process may keep of its pages (the text sizes it knows, what its
// allocator holds) and still serve another.
constexpr std::size_t kMostGrown = 48 << 20;

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<PageProcess>> resting;  // the latest last
  std::deque<std::unique_ptr<PageProcess>> givenBack;
  bool wanted = false;  // one should be ready
  bool failed = false;  // the last start failed; the next take starts again
  std::size_t waiting = 0;
  bool stopped = false;
  std::thread thread;

  bool startsOne() const { return resting.empty() && !failed && (wanted || waiting > 0); }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopped || !givenBack.empty() || startsOne(); });
      if (stopped) break;
      if (!givenBack.empty()) {
        auto process = std::move(givenBack.front());
        givenBack.pop_front();
        lock.unlock();
        const bool rests =
            !process->hasEnded() && process->release() && process->grownSinceReady() <= kMostGrown;
        lock.lock();
        if (rests) {
          resting.push_back(std::move(process));
          if (resting.size() > PageProcesses::kMostResting) {
            process = std::move(resting.front());
            resting.pop_front();
          }
          changed.notify_all();
        }
        // One that does not rest ends here, not under the lock.
        lock.unlock();
        process.reset();
        lock.lock();
        continue;
      }
      lock.unlock();
      auto started = PageProcess::start();
      lock.lock();
      failed = !started;
      if (started) resting.push_back(std::move(started));
      changed.notify_all();
    }
    auto ended = std::move(resting);
    auto alsoEnded = std::move(givenBack);
    lock.unlock();
  }
};

// Made on first use and never destroyed: pages may take or give back a
// process while statics go.
State* state() {
  static State* made = [] {
    auto* s = new State;
    if (foundation::processEnding()) {
      s->stopped = true;
      return s;
    }
    s->thread = std::thread([s] { s->run(); });
    foundation::atProcessEnd([s] {
      {
        std::lock_guard lock(s->mutex);
        s->stopped = true;
      }
      s->changed.notify_all();
      s->thread.join();
    });
    return s;
  }();
  return made;
}

}  // namespace

void PageProcesses::prepare() {
  State* s = state();
  {
    std::lock_guard lock(s->mutex);
    s->wanted = true;
  }
  s->changed.notify_all();
}

std::unique_ptr<PageProcess> PageProcesses::take() {
  State* s = state();
  std::unique_lock lock(s->mutex);
  ++s->waiting;
  s->changed.notify_all();
  s->changed.wait(lock, [&] { return s->stopped || !s->resting.empty() || s->failed; });
  --s->waiting;
  std::unique_ptr<PageProcess> taken;
  if (!s->resting.empty()) {
    taken = std::move(s->resting.back());
    s->resting.pop_back();
  }
  s->failed = false;
  s->wanted = true;
  s->changed.notify_all();
  lock.unlock();
  if (taken) taken->beginPage();
  return taken;
}

void PageProcesses::giveBack(std::unique_ptr<PageProcess> process) {
  if (!process) return;
  State* s = state();
  {
    std::lock_guard lock(s->mutex);
    if (s->stopped) return;
    s->givenBack.push_back(std::move(process));
  }
  s->changed.notify_all();
}

std::vector<pid_t> PageProcesses::restingForTests() {
  State* s = state();
  std::lock_guard lock(s->mutex);
  std::vector<pid_t> ids;
  for (const auto& process : s->resting) ids.push_back(process->pid());
  return ids;
}

}  // namespace web
