#include "platform/web/PageProcesses.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/foundation/ProcessEnd.h"

namespace web {

namespace {

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::unique_ptr<PageProcess> ready;
  bool wanted = false;  // one should be ready
  bool failed = false;  // the last start failed; the next take starts again
  std::size_t waiting = 0;
  bool stopped = false;
  std::thread thread;

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopped || (!ready && !failed && (wanted || waiting > 0)); });
      if (stopped) break;
      lock.unlock();
      auto started = PageProcess::start();
      lock.lock();
      failed = !started;
      ready = std::move(started);
      changed.notify_all();
    }
    auto spare = std::move(ready);
    lock.unlock();
  }
};

// Made on first use and never destroyed: pages may take a process while
// statics go.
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
  s->changed.wait(lock, [&] { return s->stopped || s->ready || s->failed; });
  --s->waiting;
  auto taken = std::move(s->ready);
  s->failed = false;
  s->wanted = true;
  s->changed.notify_all();
  return taken;
}

}  // namespace web
