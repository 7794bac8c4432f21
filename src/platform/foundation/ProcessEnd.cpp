#include "platform/foundation/ProcessEnd.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/DispatchThreads.h"

namespace foundation {
namespace {

std::atomic<bool> ending{false};

struct Stoppers {
  std::mutex mutex;
  std::vector<Task> tasks;
};

Stoppers& stoppers() {
  static auto* s = new Stoppers();  // registered from any thread, at any time
  return *s;
}

}  // namespace

bool processEnding() { return ending; }

void atProcessEnd(Task stopAndJoin) {
  Stoppers& s = stoppers();
  std::lock_guard lock(s.mutex);
  s.tasks.push_back(std::move(stopAndJoin));
}

void endThreads() {
  if (ending.exchange(true)) return;
  RunLoop& loop = RunLoop::main();
  loop.end();
  detail::endWorkers();
  detail::endOwnThreads();
  std::vector<Task> tasks;
  {
    Stoppers& s = stoppers();
    std::lock_guard lock(s.mutex);
    tasks.swap(s.tasks);
  }
  for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) (*it)();
  loop.reset();
}

}  // namespace foundation
