#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace foundation {

using Task = std::function<void()>;
using Clock = std::chrono::steady_clock;
using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;
using TimerId = std::uint64_t;

// How long a turn of the loop took by the clock, and how much of that its
// thread spent running: a turn far longer than its CPU time was kept
// waiting by the machine, not by its own work.
struct TurnTime {
  Duration wall{};
  Duration cpu{};
};

// The main run loop: posted tasks and timers, run on the thread that owns it.
// The app reads time through now(); with a manual clock (tests) that time
// moves only by advance(), so timers, animations and delays are exact.
class RunLoop {
 public:
  // The process's main loop, bound to the first thread that asks for it.
  static RunLoop& main();

  bool isLoopThread() const;
  // Makes the calling thread the loop's thread (a test fixture's thread).
  void bindToCurrentThread();

  void post(Task task);  // any thread
  // Posts unless the loop has ended; false, the task dropped at once, when
  // it has.
  bool tryPost(Task task);
  // One-shot or repeating timer; a delay of zero fires on the next turn.
  TimerId addTimer(Duration delay, Task task, bool repeats = false);
  void cancelTimer(TimerId id);

  TimePoint now() const;
  void useManualClock(bool manual);
  bool manualClock() const;
  // Moves the manual clock forward, firing due timers in time order.
  void advance(Duration by);

  // Runs every ready task and due timer once; waits up to maxWait for work.
  // Returns whether anything ran.
  bool runOnce(Duration maxWait = Duration::zero());
  // Pumps the loop until pred holds or the (real) timeout passes.
  bool runUntil(const std::function<bool()>& pred,
                Duration timeout = std::chrono::seconds(10));
  // Pumps until stop() is called.
  void run();
  void stop();
  // Drops every pending task and timer (between tests).
  void reset();
  // The process is ending: the loop turns no more. What is posted from now
  // on waits, never run, for the last reset.
  void end();

  std::size_t pendingTasks() const;
  std::size_t pendingTimers() const;
  // Whether the next turn would run anything now: a posted task, or a timer
  // that has come due by the loop's clock.
  bool hasReadyWork() const;

  // The longest turn since the last call (by the clock, with its CPU time):
  // what one runOnce spent on its tasks and timers, or one timer that
  // advance fired. The reader's touches wait that long; benchmarks watch it
  // for freezes.
  TurnTime takeLongestTurn();
  // The turn that ran longest on its thread since the last call (by its CPU
  // time, with its time by the clock): on a machine that keeps the thread
  // waiting, the longest turn by the clock may be another, shorter one
  // kept waiting longer, while this one's work is what would freeze a
  // slower or busier machine.
  TurnTime takeBusiestTurn();

 private:
  RunLoop();
  struct Timer {
    TimePoint due;
    Duration interval;
    bool repeats;
    Task task;
  };
  // With eachATurn, each timer's run is timed as a turn of its own.
  bool runDueTimers(TimePoint until, bool eachATurn = false);
  TimePoint realOrManualNow() const;
  void endTurn(TimePoint started, Duration cpuStarted);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimer_ = 1;
  std::thread::id owner_;
  bool manual_ = false;
  TimePoint manualNow_{};
  bool stopped_ = false;
  bool ended_ = false;
  // Written on the loop's thread only, taken from any, under mutex_.
  TurnTime longestTurn_, busiestTurn_;
};

// The six ways work moves between threads.
void dispatchMain(Task task);
// Runs task on the main thread and waits for it; inline when already there.
void dispatchMainSync(const Task& task);
void dispatchMainAfter(Duration delay, Task task);
// A small pool of background workers.
void dispatchGlobal(Task task);
// Whether the workers hold no task, waiting or running: what they were
// given has run, and what it posted to the main loop is there.
bool globalQueueIdle();
// A thread of its own, joined when the process ends (ProcessEnd.h); stop,
// if given, is how the process's end tells long work to finish early.
void detachNewThread(Task task, Task stop = {});
// The threads of their own whose task has not yet returned.
std::size_t threadsOfTheirOwnRunning();

// The run loop's clock, as the app reads it.
TimePoint now();

}  // namespace foundation
