#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

using namespace foundation;
using namespace std::chrono_literals;

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    RunLoop::main().useManualClock(true);
  }
  void TearDown() override {
    RunLoop::main().reset();
    RunLoop::main().useManualClock(false);
  }
  RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, PostedTasksRunInOrderOnTheNextTurn) {
  std::vector<int> order;
  dispatchMain([&] { order.push_back(1); });
  dispatchMain([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  loop.runOnce();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RunLoopTest, TimersFireByTheManualClockInTimeOrder) {
  std::vector<std::string> fired;
  loop.addTimer(300ms, [&] { fired.push_back("late"); });
  loop.addTimer(100ms, [&] { fired.push_back("early"); });
  loop.addTimer(0ms, [&] { fired.push_back("next turn"); });
  loop.runOnce();
  EXPECT_EQ(fired, (std::vector<std::string>{"next turn"}));
  loop.advance(99ms);
  EXPECT_EQ(fired.size(), 1u);
  loop.advance(250ms);
  EXPECT_EQ(fired, (std::vector<std::string>{"next turn", "early", "late"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilCancelled) {
  int count = 0;
  TimePoint start = loop.now();
  std::vector<Duration> at;
  TimerId id = loop.addTimer(1s, [&] {
    ++count;
    at.push_back(loop.now() - start);
  }, true);
  loop.advance(3500ms);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(at.back(), Duration(3s));
  loop.cancelTimer(id);
  loop.advance(5s);
  EXPECT_EQ(count, 3);
}

TEST_F(RunLoopTest, DispatchMainSyncRunsInlineOnMainAndWaitsElsewhere) {
  bool inlineRan = false;
  dispatchMainSync([&] { inlineRan = true; });
  EXPECT_TRUE(inlineRan);

  std::atomic<bool> workerDone{false};
  std::thread::id ranOn;
  detachNewThread([&] {
    dispatchMainSync([&] { ranOn = std::this_thread::get_id(); });
    workerDone = true;
  });
  EXPECT_TRUE(loop.runUntil([&] { return workerDone.load(); }, 5s));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, DispatchMainSyncWaiterIsReleasedWhenTheLoopDropsTheTask) {
  std::atomic<bool> workerDone{false};
  detachNewThread([&] {
    dispatchMainSync([] {});
    workerDone = true;
  });
  while (loop.pendingTasks() == 0) std::this_thread::yield();
  loop.reset();
  for (int i = 0; i < 10000 && !workerDone; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(workerDone);
}

// The measure is of the work a turn does, whichever way the loop turned;
// taking it starts the next measure from nothing. A turn that waits (here
// asleep, as when the machine runs others) spends less CPU time than its
// time by the clock, and the turn that worked longest on the thread is
// kept beside it.
TEST_F(RunLoopTest, TheLongestAndBusiestTurnsAreKeptUntilTaken) {
  loop.takeLongestTurn();
  loop.takeBusiestTurn();
  dispatchMain([] { std::this_thread::sleep_for(1ms); });
  dispatchMain([] { std::this_thread::sleep_for(1ms); });
  loop.runOnce();
  loop.addTimer(10ms, [] { std::this_thread::sleep_for(30ms); });
  loop.advance(20ms);
  dispatchMain([] {
    const auto cpu = [] {
      timespec now{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
      return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    for (const auto start = cpu(); cpu() - start < 2ms;) {
    }
  });
  loop.runOnce();
  const TurnTime longest = loop.takeLongestTurn();
  EXPECT_GE(longest.wall, 30ms);
  EXPECT_LT(longest.cpu, longest.wall / 2);
  EXPECT_GE(loop.takeBusiestTurn().cpu, 2ms);
  for (const TurnTime none : {loop.takeLongestTurn(), loop.takeBusiestTurn()}) {
    EXPECT_EQ(none.wall, Duration::zero());
    EXPECT_EQ(none.cpu, Duration::zero());
  }
}

TEST_F(RunLoopTest, GlobalWorkHandsItsResultBackToMain) {
  std::atomic<int> result{0};
  bool onMain = false;
  dispatchGlobal([&] {
    int v = 6 * 7;
    dispatchMain([&, v] {
      result = v;
      onMain = loop.isLoopThread();
    });
  });
  EXPECT_TRUE(loop.runUntil([&] { return result == 42; }, 5s));
  EXPECT_TRUE(onMain);
}

// What the next turn would run: a posted task or a timer come due by the
// loop's clock, not one still ahead of it.
TEST_F(RunLoopTest, ReadyWorkIsATaskOrATimerThatHasComeDue) {
  EXPECT_FALSE(loop.hasReadyWork());
  loop.addTimer(1s, [] {});
  EXPECT_FALSE(loop.hasReadyWork());
  dispatchMain([] {});
  EXPECT_TRUE(loop.hasReadyWork());
  loop.runOnce();
  EXPECT_FALSE(loop.hasReadyWork());
  loop.addTimer(0ms, [] {});
  EXPECT_TRUE(loop.hasReadyWork());
  loop.runOnce();
  EXPECT_FALSE(loop.hasReadyWork());
}

// The workers and the threads of their own count as busy until their task
// has returned, by which time what it posted waits on the main loop.
TEST_F(RunLoopTest, WorkersAndOwnThreadsAreBusyUntilTheirTasksReturn) {
  ASSERT_TRUE(loop.runUntil(globalQueueIdle, 5s));
  ASSERT_TRUE(loop.runUntil([] { return threadsOfTheirOwnRunning() == 0; }, 5s));
  std::promise<void> goOn;
  std::shared_future<void> released = goOn.get_future().share();
  std::atomic<int> posted{0};
  for (int i = 0; i < 6; ++i) {
    dispatchGlobal([released, &posted] {
      released.wait();
      dispatchMain([&posted] { ++posted; });
    });
  }
  detachNewThread([released, &posted] {
    released.wait();
    dispatchMain([&posted] { ++posted; });
  });
  EXPECT_FALSE(globalQueueIdle());
  EXPECT_EQ(threadsOfTheirOwnRunning(), 1u);
  goOn.set_value();
  ASSERT_TRUE(loop.runUntil([] { return globalQueueIdle() && threadsOfTheirOwnRunning() == 0; }, 10s));
  EXPECT_TRUE(loop.hasReadyWork() || posted == 7);
  loop.runOnce();
  EXPECT_EQ(posted, 7);
}

TEST(LogTest, CaptureSeesLinesFromAnyThread) {
  LogCapture capture;
  log("one");
  std::thread([] { log("two"); }).join();
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(capture.contains("tw"));
}
