#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/web/IdleWatch.h"

namespace {

using namespace std::chrono_literals;
using web::IdleWatch;

// A stretch of looks at a process owing an answer, each `gap` after the
// last, for `lasting`.
struct Stretch {
  std::chrono::milliseconds lasting;
  std::chrono::milliseconds gap = 10ms;
  bool watcherRuns = true;  // the watching thread had CPU between looks
  std::string threads = "SS";
  bool cpuGrows = false;
};

struct Case {
  const char* name;
  std::vector<Stretch> stretches;
  bool idle;
};

// The deadline is a few seconds of the watcher's own running: what the
// machine's load does to the process or to the watcher never counts as
// idle time, while a process whose every thread waits (a deadlock, a stop)
// with no CPU spent is idle once it has passed.
TEST(IdleWatchTest, AProcessIsIdleOnlyWhenEveryThreadWaitsForTheWatchersDeadline) {
  const Case cases[] = {
      {"asleep, no CPU, past the deadline", {{5100ms}}, true},
      {"asleep, no CPU, within the deadline", {{4900ms}}, false},
      {"stopped past the deadline", {{5100ms, 10ms, true, "T"}}, true},
      {"stopped within the deadline", {{4900ms, 10ms, true, "TT"}}, false},
      {"busy machine, watcher starved between looks", {{20s, 2s}}, false},
      {"watcher given no CPU between looks", {{10s, 10ms, false}}, false},
      {"starved a while among looks", {{3s}, {3s, 3s}, {1s}}, false},
      {"starved a while, then past the deadline", {{3s}, {3s, 3s}, {2100ms}}, true},
      {"one thread running or waiting its turn", {{10s, 10ms, true, "SRS"}}, false},
      {"one thread on the disk", {{10s, 10ms, true, "SD"}}, false},
      {"CPU spent between looks", {{10s, 10ms, true, "SS", true}}, false},
      {"idle since its last CPU", {{4s, 10ms, true, "SS", true}, {4s}}, false},
      {"idle past the deadline since its last CPU", {{4s, 10ms, true, "SS", true}, {5100ms}}, true},
      {"awake a moment starts the deadline again", {{4s}, {10ms, 10ms, true, "R"}, {4s}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdleWatch watch(5000ms);
    IdleWatch::Clock::time_point now{};
    std::chrono::nanoseconds watcherCpu{0};
    std::chrono::milliseconds cpu{40};
    watch.restart(now, watcherCpu);
    bool idle = false;
    for (const Stretch& s : c.stretches) {
      for (auto passed = 0ms; passed < s.lasting && !idle; passed += s.gap) {
        now += s.gap;
        if (s.watcherRuns) watcherCpu += 20us;
        if (s.cpuGrows) cpu += 10ms;
        idle = watch.look(now, watcherCpu, IdleWatch::seen(s.threads, cpu));
      }
    }
    EXPECT_EQ(idle, c.idle);
  }
}

// An answer's part that arrives is work: the deadline starts again.
TEST(IdleWatchTest, AnAnswersPartStartsTheDeadlineAgain) {
  IdleWatch watch(1000ms);
  IdleWatch::Clock::time_point now{};
  std::chrono::nanoseconds watcherCpu{0};
  watch.restart(now, watcherCpu);
  const auto lookFor = [&](std::chrono::milliseconds span) {
    bool idle = false;
    for (auto passed = 0ms; passed < span; passed += 10ms)
      idle = watch.look(now += 10ms, watcherCpu += 1us, IdleWatch::seen("S", 0ms));
    return idle;
  };
  EXPECT_FALSE(lookFor(900ms));
  watch.restart(now, watcherCpu);
  EXPECT_FALSE(lookFor(900ms));
  EXPECT_TRUE(lookFor(200ms));
}

}  // namespace
