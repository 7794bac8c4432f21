#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace web {

// Whether a page's process that owes an answer has stopped answering: a
// deadlock inside it leaves every thread of it asleep, spending no CPU,
// and so does a stop. On a busy machine a process that works may look so
// for a while (a thread waits on another given no turn, its answer waits
// on the app's thread that reads it), and the watching thread itself may
// get no turn for seconds; so the process is called idle only once it has
// sat so for a deadline of the watcher's own running, as a browser gives
// a page several seconds before it calls it unresponsive. Pure: the
// caller looks at the clocks and the process.
class IdleWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // What one look at the process found.
  struct Seen {
    bool awake;                     // a thread of it running, waiting its turn, or on the disk
    std::chrono::milliseconds cpu;  // all its threads'
  };

  // What the states of the process's threads (as /proc writes them, one
  // letter each) and its CPU time tell: a thread running or waiting its
  // turn (R) or on the disk (D) is at work; asleep (S, I), stopped (T, t)
  // or gone (Z, X), it waits on something.
  static Seen seen(std::string_view threadStates, std::chrono::milliseconds cpu);

  // Looks are some ten milliseconds apart; a gap much longer than that
  // is the watcher's own wait for a turn, and counts for nothing.
  static constexpr std::chrono::milliseconds kLongestCounted{250};

  explicit IdleWatch(std::chrono::milliseconds deadline = {}) : deadline_(deadline) {}

  // The process was asked something or sent a part of its answer: at
  // work, whatever it looked like before. watcherCpu is the CPU time the
  // watching thread has had.
  void restart(Clock::time_point now, std::chrono::nanoseconds watcherCpu);
  // One look; true once the process has sat idle past the deadline.
  bool look(Clock::time_point now, std::chrono::nanoseconds watcherCpu, const Seen& seen);

 private:
  std::chrono::milliseconds deadline_;
  Clock::time_point last_;
  std::chrono::nanoseconds watcherCpu_{0};
  std::optional<std::chrono::milliseconds> cpuSeen_;
  Clock::duration idleFor_{0};
};

}  // namespace web
