#include "platform/foundation/SerialThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

struct SerialThread::State {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Task> queue;
  bool closed = false;
  bool running = false;
  std::atomic<bool> leftBehind{false};
  // Closed with nothing running, the thread waits in the registry for a
  // new owner, who opens it again; the process's end retires it.
  bool retired = false;
  std::thread thread;
  bool exited = false;  // under the registry's lock
};

namespace {

thread_local SerialThread::State* current = nullptr;

// Every serial thread not yet joined. Never destroyed: threads left behind
// may still end while statics go.
struct Registry {
  std::mutex mutex;
  std::condition_variable exited;
  std::list<std::shared_ptr<SerialThread::State>> threads;
  // Threads whose owner went while they were idle, for the next owners:
  // a new thread waits its turn behind everything on a busy machine,
  // where one woken is let on at once, and a page's first text waits
  // for it.
  std::vector<std::shared_ptr<SerialThread::State>> idle;
  bool ending = false;
};

// Enough for a reader going from page to page, each page's thread closing
// as the next opens.
constexpr std::size_t kMostIdle = 2;

Registry& registry() {
  static auto* r = new Registry();
  return *r;
}

// Runs one owner's tasks until the owner goes.
void serve(SerialThread::State* state) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(state->mutex);
      state->ready.wait(lock, [&] { return state->closed || !state->queue.empty(); });
      if (state->closed) break;
      task = std::move(state->queue.front());
      state->queue.pop_front();
      state->running = true;
    }
    task();
    task = nullptr;  // its captures go here, before the thread counts as free
    std::lock_guard lock(state->mutex);
    state->running = false;
  }
  // What the owner left waits here, and goes on this thread: a page's
  // document is let go where it was used.
  std::deque<Task> dropped;
  {
    std::lock_guard lock(state->mutex);
    dropped.swap(state->queue);
  }
  dropped.clear();
}

// Whether the thread, its owner gone, waited idle and was opened again by
// a new owner. One left behind ends after its task.
bool reopened(const std::shared_ptr<SerialThread::State>& state) {
  Registry& r = registry();
  {
    std::lock_guard lock(r.mutex);
    if (state->leftBehind || r.ending || r.idle.size() >= kMostIdle) return false;
    r.idle.push_back(state);
  }
  std::unique_lock lock(state->mutex);
  state->ready.wait(lock, [&] { return !state->closed || state->retired; });
  return !state->retired;
}

void run(const std::shared_ptr<SerialThread::State>& state) {
  current = state.get();
  do {
    serve(state.get());
  } while (reopened(state));
  current = nullptr;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  state->exited = true;
  r.exited.notify_all();
}

// Closes the thread; one at work is left behind. It keeps its priority: the
// work it holds ends soon (a page's process is ended with its page), and
// lowered, a busy machine would starve it while it held a lock the main
// loop takes (the allocator's, the main loop's queue as it posts), which
// held the main loop seconds.
void close(SerialThread::State& state) {
  std::lock_guard lock(state.mutex);
  if (state.closed) return;
  state.closed = true;
  state.ready.notify_all();
  if (!state.running) return;
  state.leftBehind = true;
}

}  // namespace

SerialThread::SerialThread() {
  std::list<std::shared_ptr<State>> finished;
  Registry& r = registry();
  {
    std::lock_guard lock(r.mutex);
    for (auto it = r.threads.begin(); it != r.threads.end();) {
      auto next = std::next(it);
      if ((*it)->exited) finished.splice(finished.end(), r.threads, it);
      it = next;
    }
    if (!r.idle.empty()) {
      state_ = std::move(r.idle.back());
      r.idle.pop_back();
      std::lock_guard lock(state_->mutex);
      state_->closed = false;
      state_->ready.notify_all();
    } else {
      state_ = std::make_shared<State>();
      if (r.ending) {
        state_->closed = true;
        state_->exited = true;
      } else {
        state_->thread = std::thread([state = state_] { run(state); });
        r.threads.push_back(state_);
      }
    }
  }
  for (const auto& state : finished) state->thread.join();
}

SerialThread::~SerialThread() { close(*state_); }

void SerialThread::post(Task task) {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->closed) {
      state_->queue.push_back(std::move(task));
      state_->ready.notify_one();
      return;
    }
  }
  task = nullptr;  // the process is ending
}

bool SerialThread::leftBehind() { return current && current->leftBehind; }

std::size_t serialThreadsAtWork() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::size_t atWork = 0;
  for (const auto& state : r.threads) {
    std::lock_guard stateLock(state->mutex);
    atWork += !state->closed && (state->running || !state->queue.empty());
  }
  return atWork;
}

namespace detail {

bool endSerialThreads(TimePoint deadline) {
  Registry& r = registry();
  std::list<std::shared_ptr<SerialThread::State>> threads;
  {
    std::lock_guard lock(r.mutex);
    r.ending = true;
    threads = r.threads;
    r.idle.clear();
  }
  for (const auto& state : threads) {
    close(*state);
    std::lock_guard lock(state->mutex);
    state->retired = true;
    state->ready.notify_all();
  }
  std::unique_lock lock(r.mutex);
  const bool allEnded = r.exited.wait_until(lock, deadline, [&] {
    for (const auto& state : r.threads)
      if (!state->exited) return false;
    return true;
  });
  for (const auto& state : r.threads) {
    if (state->exited) {
      state->thread.join();
    } else {
      state->thread.detach();  // left running: the process ends without it
    }
  }
  r.threads.clear();
  return allEnded;
}

}  // namespace detail
}  // namespace foundation
