/*
 * A once-only flag and a never-destroyed list of stoppers. endThreads ends the main loop, gives
 * the serial threads, workers and threads of their own one shared deadline, runs the stoppers
 * newest first, and calls _exit when any thread outlived the wait.
 */
#include "platform/foundation/ProcessEnd.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <vector>

#include "platform/foundation/DispatchThreads.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SerialThread.h"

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

void endThreads(int exitStatus, Duration wait) {
  // Only the first caller goes on; processEnding reads true from here.
  if (ending.exchange(true)) return;
  RunLoop& loop = RunLoop::main();
  loop.end();
  const TimePoint deadline = Clock::now() + wait;
  // With the default 5 s wait the serial threads get the earlier of the two deadlines, 250 ms.
  const bool serialEnded = detail::endSerialThreads(std::min(deadline, Clock::now() + kSerialEndWait));
  const bool workersEnded = detail::endWorkers(deadline);
  // endOwnThreads stands first in the && chain, so it runs even when the other two failed.
  const bool allEnded = detail::endOwnThreads(deadline) && workersEnded && serialEnded;
  std::vector<Task> tasks;
  {
    Stoppers& s = stoppers();
    std::lock_guard lock(s.mutex);
    // Stoppers run without the lock; one registered after this swap is never run.
    tasks.swap(s.tasks);
  }
  for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) (*it)();
  loop.reset();
  if (allEnded) return;
  log("process end: a thread was still running after the wait; ending without it");
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // _exit skips static destructors and stream flushing at exit, hence the explicit flushes above.
  _exit(exitStatus);
}

}  // namespace foundation
