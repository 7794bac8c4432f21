#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/DispatchThreads.h"
#include "platform/foundation/RunLoop.h"

namespace foundation {
namespace {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned most) : most_(most) {}

  void submit(Task task) {
    bool start = false, runHere = false;
    {
      std::lock_guard lock(mutex_);
      runHere = ending_;
      if (!runHere) {
        queue_.push_back(std::move(task));
        // Workers start when a task finds none free, so that the launch's
        // first tasks each get going at once instead of after every worker
        // has been made.
        if (free_ < queue_.size() && started_ < most_) {
          ++started_;
          ++free_;
          start = true;
          workers_.emplace_back([this] { work(); });
        }
      }
    }
    // Given while the process ends, by a task still running: done here.
    if (runHere) {
      task();
      return;
    }
    if (!start) ready_.notify_one();
  }

  bool idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && free_ == started_;
  }

  bool end(TimePoint deadline) {
    std::unique_lock lock(mutex_);
    ending_ = true;
    ready_.notify_all();
    // No worker is added once ending is set.
    if (!gone_.wait_until(lock, deadline, [&] { return finished_ == started_; })) {
      // Left running, never joined: the process ends without them.
      for (std::thread& worker : workers_) worker.detach();
      return false;
    }
    lock.unlock();
    for (std::thread& worker : workers_) worker.join();
    return true;
  }

 private:
  void work() {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty() || ending_; });
        if (queue_.empty()) {
          ++finished_;
          gone_.notify_all();
          return;
        }
        task = std::move(queue_.front());
        queue_.pop_front();
        --free_;
      }
      task();
      task = nullptr;  // its captures go before the worker counts as free
      std::lock_guard lock(mutex_);
      ++free_;
    }
  }
  const unsigned most_;
  unsigned started_ = 0;
  std::size_t free_ = 0;  // started workers not running a task
  unsigned finished_ = 0;  // workers that have left, the process ending
  bool ending_ = false;
  std::mutex mutex_;
  std::condition_variable ready_, gone_;
  std::deque<Task> queue_;
  std::vector<std::thread> workers_;
};

WorkerPool& pool() {
  // Never destroyed: tasks may be given to it until the process's end.
  static WorkerPool* p = new WorkerPool(std::max(2u, std::min(4u, std::thread::hardware_concurrency())));
  return *p;
}

// The threads of their own that are still known: each is joined when a
// later one starts and it has finished, or at the process's end.
class OwnThreads {
 public:
  void start(Task task, Task stop) {
    std::list<Running> finished;
    bool runHere = false;
    {
      std::lock_guard lock(mutex_);
      runHere = ending_;
      if (!runHere) {
        for (auto it = running_.begin(); it != running_.end();) {
          auto next = std::next(it);
          if (*it->done) finished.splice(finished.end(), running_, it);
          it = next;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        running_.push_back({std::thread([this, task = std::move(task), done]() mutable {
                              task();
                              task = nullptr;  // its captures go before the thread counts as ended
                              std::lock_guard lock(mutex_);
                              *done = true;
                              gone_.notify_all();
                            }),
                            std::move(stop), done});
      }
    }
    for (Running& r : finished) r.thread.join();
    if (runHere) task();  // started while the process ends: done here
  }

  std::size_t unfinished() {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !*r.done; }));
  }

  bool end(TimePoint deadline) {
    std::list<Running> running;
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
      running.swap(running_);
    }
    for (Running& r : running) {
      if (r.stop) r.stop();
    }
    std::unique_lock lock(mutex_);
    const auto allDone = [&] {
      return std::all_of(running.begin(), running.end(), [](const Running& r) { return r.done->load(); });
    };
    if (!gone_.wait_until(lock, deadline, allDone)) {
      // Left running, never joined: the process ends without them.
      for (Running& r : running) r.thread.detach();
      return false;
    }
    lock.unlock();
    for (Running& r : running) r.thread.join();
    return true;
  }

 private:
  struct Running {
    std::thread thread;
    Task stop;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  std::condition_variable gone_;
  bool ending_ = false;
  std::list<Running> running_;
};

OwnThreads& ownThreads() {
  static auto* threads = new OwnThreads();
  return *threads;
}

}  // namespace

void dispatchMain(Task task) { RunLoop::main().post(std::move(task)); }

void dispatchMainSync(const Task& task) {
  RunLoop& loop = RunLoop::main();
  if (loop.isLoopThread()) {
    task();
    return;
  }
  // The waiter is released when the task has run, or when the loop drops it
  // unrun (reset, or the process's end), so a waiting thread never hangs on
  // a discarded task.
  struct Release {
    std::promise<void> done;
    ~Release() { done.set_value(); }
  };
  auto release = std::make_shared<Release>();
  auto finished = release->done.get_future();
  loop.tryPost([&task, release = std::move(release)]() mutable {
    task();
    release.reset();
  });
  finished.wait();
}

void dispatchMainAfter(Duration delay, Task task) {
  RunLoop::main().addTimer(delay, std::move(task));
}

void dispatchGlobal(Task task) { pool().submit(std::move(task)); }

bool globalQueueIdle() { return pool().idle(); }

void detachNewThread(Task task, Task stop) { ownThreads().start(std::move(task), std::move(stop)); }

std::size_t threadsOfTheirOwnRunning() { return ownThreads().unfinished(); }

namespace detail {

bool endWorkers(TimePoint deadline) { return pool().end(deadline); }

bool endOwnThreads(TimePoint deadline) { return ownThreads().end(deadline); }

}  // namespace detail
}  // namespace foundation
