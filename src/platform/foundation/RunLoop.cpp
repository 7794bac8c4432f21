/*
 * Keeps a mutex-guarded deque of tasks and a map of timers by id, with one condition variable to
 * wake the waiting thread. runOnce swaps out the whole queue, runs it unlocked, then fires due
 * timers through runDueTimers, which picks one timer at a time under the lock and runs it
 * unlocked, so tasks may post, add or cancel timers as they run. Time comes from the steady clock
 * or from a manual value that only advance moves. end sets ended_, after which no turn runs; reset
 * drops what remains.
 */
#include "platform/foundation/RunLoop.h"

#include <time.h>

#include <utility>
#include <vector>

namespace foundation {

namespace {

// CPU time of the calling thread only, used to tell a turn's own work from time spent waiting.
Duration threadCpuNow() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

// The owner is whichever thread first constructs it, through main().
RunLoop::RunLoop() : owner_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // outlives detached threads at exit
  return *loop;
}

bool RunLoop::isLoopThread() const {
  std::lock_guard lock(mutex_);
  return owner_ == std::this_thread::get_id();
}

void RunLoop::bindToCurrentThread() {
  std::lock_guard lock(mutex_);
  owner_ = std::this_thread::get_id();
}

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Does not check ended_: after end the task waits, unrun, until reset.
  wake_.notify_all();
}

bool RunLoop::tryPost(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (!ended_) {
      tasks_.push_back(std::move(task));
      wake_.notify_all();
      return true;
    }
  }
  // Dropped outside the lock: a task's captures may post on destruction.
  task = nullptr;
  return false;
}

TimerId RunLoop::addTimer(Duration delay, Task task, bool repeats) {
  TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = nextTimer_++;
    // A negative delay is clamped, so the timer is due at once; the clamped value is also the
    // repeat interval.
    if (delay < Duration::zero()) delay = Duration::zero();
    timers_[id] = Timer{realOrManualNow() + delay, delay, repeats, std::move(task)};
  }
  wake_.notify_all();
  return id;
}

void RunLoop::cancelTimer(TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

TimePoint RunLoop::realOrManualNow() const { return manual_ ? manualNow_ : Clock::now(); }

TimePoint RunLoop::now() const {
  std::lock_guard lock(mutex_);
  return realOrManualNow();
}

void RunLoop::useManualClock(bool manual) {
  std::lock_guard lock(mutex_);
  if (manual == manual_) return;
  // Timers keep their remaining time across the switch.
  TimePoint from = realOrManualNow();
  manual_ = manual;
  if (manual) manualNow_ = Clock::now();
  TimePoint to = realOrManualNow();
  // A timer 30 ms from due before the switch is still 30 ms from due after it, whichever way the
  // switch goes.
  for (auto& [id, t] : timers_) t.due = to + (t.due - from);
}

bool RunLoop::manualClock() const {
  std::lock_guard lock(mutex_);
  return manual_;
}

void RunLoop::advance(Duration by) {
  TimePoint target;
  {
    std::lock_guard lock(mutex_);
    target = manualNow_ + by;
  }
  // The lock is released while timers run, and each one's run is timed as a turn of its own.
  runDueTimers(target, true);
  std::lock_guard lock(mutex_);
  // The clock ends at the target even when no timer fell there.
  manualNow_ = target;
}

// Fires timers due at or before `until` one at a time in due order; on a
// manual clock the clock stands at each timer's time while it runs.
bool RunLoop::runDueTimers(TimePoint until, bool eachATurn) {
  bool ran = false;
  for (;;) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (ended_) return ran;
      auto best = timers_.end();
      // The map is ordered by id, not due time; the strict < keeps the lower id on ties.
      for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.due <= until && (best == timers_.end() || it->second.due < best->second.due))
          best = it;
      }
      if (best == timers_.end()) return ran;
      Timer& t = best->second;
      // Only moves the manual clock forward, never back.
      if (manual_ && t.due > manualNow_) manualNow_ = t.due;
      if (t.repeats) {
        task = t.task;
        // A zero interval steps 1 ms so the loop cannot spin forever; a zero-interval repeating
        // timer due now fires six times on advance(5ms). A real-clock timer 35 ms late with a 10
        // ms interval fires four times to catch up.
        Duration step = t.interval > Duration::zero() ? t.interval : std::chrono::milliseconds(1);
        t.due += step;
      } else {
        // Erased before it runs, so cancelling its own id from the task does nothing.
        task = std::move(t.task);
        timers_.erase(best);
      }
    }
    ran = true;
    // Untimed when called from runOnce, which times the whole turn together.
    const TimePoint started = eachATurn ? Clock::now() : TimePoint{};
    const Duration cpuStarted = eachATurn ? threadCpuNow() : Duration{};
    task();
    if (eachATurn) endTurn(started, cpuStarted);
  }
}

void RunLoop::endTurn(TimePoint started, Duration cpuStarted) {
  const TurnTime took{Clock::now() - started, threadCpuNow() - cpuStarted};
  std::lock_guard lock(mutex_);
  if (took.wall > longestTurn_.wall) longestTurn_ = took;
  if (took.cpu > busiestTurn_.cpu) busiestTurn_ = took;
}

TurnTime RunLoop::takeLongestTurn() {
  std::lock_guard lock(mutex_);
  return std::exchange(longestTurn_, TurnTime{});
}

TurnTime RunLoop::takeBusiestTurn() {
  std::lock_guard lock(mutex_);
  return std::exchange(busiestTurn_, TurnTime{});
}

bool RunLoop::runOnce(Duration maxWait) {
  std::deque<Task> batch;
  {
    std::unique_lock lock(mutex_);
    if (ended_) return false;
    // On the real clock the wait is cut to the earliest timer; on a manual clock timers never
    // shorten it, since only advance moves that time.
    if (tasks_.empty() && maxWait > Duration::zero()) {
      TimePoint deadline = Clock::now() + maxWait;
      if (!manual_) {
        for (auto& [id, t] : timers_) deadline = std::min(deadline, t.due);
      }
      wake_.wait_until(lock, deadline, [&] {
        // stopped_ ends the wait too, so run sees stop() at once.
        if (!tasks_.empty() || stopped_) return true;
        if (manual_) return false;
        TimePoint n = Clock::now();
        for (auto& [id, t] : timers_)
          if (t.due <= n) return true;
        return false;
      });
    }
    // Tasks posted while this batch runs wait for the next turn.
    batch.swap(tasks_);
  }
  const TimePoint started = Clock::now();
  const Duration cpuStarted = threadCpuNow();
  bool ran = !batch.empty();
  for (auto& task : batch) task();
  TimePoint until = now();
  ran = runDueTimers(until) || ran;
  // A turn that ran nothing is not recorded.
  if (ran) endTurn(started, cpuStarted);
  return ran;
}

bool RunLoop::runUntil(const std::function<bool()>& pred, Duration timeout) {
  TimePoint deadline = Clock::now() + timeout;
  while (!pred()) {
    TimePoint n = Clock::now();
    // The timeout is real time even on a manual clock; pred gets a last check at the deadline.
    if (n >= deadline) return pred();
    // Each turn waits at most 20 ms, so pred is checked again often.
    runOnce(std::min<Duration>(deadline - n, std::chrono::milliseconds(20)));
  }
  return true;
}

void RunLoop::run() {
  {
    std::lock_guard lock(mutex_);
    // A stop() made before run starts is cleared here; only one made while it pumps ends it.
    stopped_ = false;
  }
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
    }
    runOnce(std::chrono::milliseconds(100));
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

// ended_ is left set, so after end the loop still never turns.
void RunLoop::reset() {
  std::deque<Task> tasks;
  std::map<TimerId, Timer> timers;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
    timers.swap(timers_);
    stopped_ = false;
  }
  // Destroyed outside the lock: a task's captures may post on destruction.
}

// After this runOnce and runDueTimers return at once and tryPost refuses.
void RunLoop::end() {
  // What waits now is dropped, letting go of threads waiting on it.
  std::deque<Task> tasks;
  std::map<TimerId, Timer> timers;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    stopped_ = true;
    tasks.swap(tasks_);
    timers.swap(timers_);
  }
  wake_.notify_all();
  // Destroyed outside the lock: a task's captures may post on destruction.
}

std::size_t RunLoop::pendingTasks() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

std::size_t RunLoop::pendingTimers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

bool RunLoop::hasReadyWork() const {
  std::lock_guard lock(mutex_);
  if (!tasks_.empty()) return true;
  // On a manual clock due means by manualNow_, not real time.
  const TimePoint n = realOrManualNow();
  for (const auto& [id, t] : timers_)
    if (t.due <= n) return true;
  return false;
}

TimePoint now() { return RunLoop::main().now(); }

}  // namespace foundation
