#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace foundation {
namespace {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned most) : most_(most) {}
  void submit(Task task) {
    bool start = false;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      // Workers start when a task finds none free, so that the launch's
      // first tasks each get going at once instead of after every worker
      // has been made.
      if (free_ < queue_.size() && started_ < most_) {
        ++started_;
        ++free_;
        start = true;
      }
    }
    if (start) {
      std::thread([this] { work(); }).detach();
    } else {
      ready_.notify_one();
    }
  }

 private:
  void work() {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty(); });
        task = std::move(queue_.front());
        queue_.pop_front();
        --free_;
      }
      task();
      std::lock_guard lock(mutex_);
      ++free_;
    }
  }
  const unsigned most_;
  unsigned started_ = 0;
  std::size_t free_ = 0;  // started workers not running a task
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> queue_;
};

WorkerPool& pool() {
  // Never destroyed: its detached workers may still be waiting at exit.
  static WorkerPool* p = new WorkerPool(std::max(2u, std::min(4u, std::thread::hardware_concurrency())));
  return *p;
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
  // unrun (reset), so a waiting thread never hangs on a discarded task.
  struct Release {
    std::promise<void> done;
    ~Release() { done.set_value(); }
  };
  auto release = std::make_shared<Release>();
  auto finished = release->done.get_future();
  loop.post([&task, release = std::move(release)]() mutable {
    task();
    release.reset();
  });
  finished.wait();
}

void dispatchMainAfter(Duration delay, Task task) {
  RunLoop::main().addTimer(delay, std::move(task));
}

void dispatchGlobal(Task task) { pool().submit(std::move(task)); }

void detachNewThread(Task task) { std::thread(std::move(task)).detach(); }

}  // namespace foundation
