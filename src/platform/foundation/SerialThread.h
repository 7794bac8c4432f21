#pragma once
#include <cstddef>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace foundation {

// A thread of its own that runs what it is given in order, for work whose
// cost outside input decides (a web page read and laid out by the page
// engine, whose work grows faster than the page in ways no bound of the
// page's shapes holds): nothing ever waits for it. Its owner's going
// closes it: what waits is dropped on the thread itself, and a task still
// running is left behind, at the priority it had (work that may never end
// is ended from outside: a page's process ends with its page), the thread
// ending after it; one closed idle waits to serve a later owner (a few at
// most wait so). The process's end closes
// every one, gives those at work a moment, and leaves the rest
// (ProcessEnd.h).
class SerialThread {
 public:
  SerialThread();
  // Closes the thread; never waits for it.
  ~SerialThread();
  SerialThread(const SerialThread&) = delete;
  SerialThread& operator=(const SerialThread&) = delete;

  // Runs the task on the thread after what it was given before. Given
  // while the process ends, the task is dropped unrun.
  void post(Task task);

  // Whether the calling thread is a serial thread whose owner has gone: a
  // task left behind asks, between its steps and in what it calls back,
  // so that it stops early.
  static bool leftBehind();

  struct State;  // shared with the thread and the process's end

 private:
  std::shared_ptr<State> state_;
};

// The serial threads whose owner is still there that hold work, running or
// waiting: what a test waits for, with the workers, before all is idle.
std::size_t serialThreadsAtWork();

namespace detail {
// The process ends: every serial thread is closed, and those at work are
// waited for until the deadline; true when all have ended by then.
bool endSerialThreads(TimePoint deadline);
}  // namespace detail

}  // namespace foundation
