#include "platform/foundation/SerialThread.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using foundation::SerialThread;

// Tells the thread it went on.
struct Marker {
  std::promise<std::thread::id> wentOn;
  ~Marker() { wentOn.set_value(std::this_thread::get_id()); }
};

bool eventually(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Tasks run in the order given, one after the other, on the thread; while
// one runs or waits the thread is at work.
TEST(SerialThreadTest, TasksRunInOrderOnTheThreadAndCountAsWorkUntilDone) {
  ASSERT_TRUE(eventually([] { return foundation::serialThreadsAtWork() == 0; }));
  std::promise<void> goOn;
  std::shared_future<void> released = goOn.get_future().share();
  auto order = std::make_shared<std::vector<int>>();
  std::promise<std::thread::id> ranOn;
  {
    SerialThread thread;
    thread.post([released, &ranOn] {
      ranOn.set_value(std::this_thread::get_id());
      released.wait();
    });
    for (int i = 0; i < 5; ++i) thread.post([order, i] { order->push_back(i); });
    EXPECT_EQ(foundation::serialThreadsAtWork(), 1u);
    EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
    goOn.set_value();
    ASSERT_TRUE(eventually([] { return foundation::serialThreadsAtWork() == 0; }));
    EXPECT_EQ(*order, (std::vector<int>{0, 1, 2, 3, 4}));
  }
}

// An owner that goes while a task runs leaves it behind: the task learns
// it, counts as nobody's work, and what waited behind it never runs and
// goes on the thread itself. It runs on at its priority: lowered, a busy
// machine starves it while it holds a lock the main loop takes (the
// allocator's, the main loop's queue as it posts to it).
TEST(SerialThreadTest, ATaskItsOwnerLeftRunsOnAtItsPriorityAndWhatWaitedGoesOnTheThread) {
  std::promise<void> running, goOn, done;
  std::shared_future<void> released = goOn.get_future().share();
  std::atomic<bool> leftBehind{false}, ranAfter{false};
  std::atomic<int> policy{-1}, niceness{-1};
  auto waiting = std::make_shared<Marker>();
  auto wentOn = waiting->wentOn.get_future();
  std::thread::id taskThread;
  {
    SerialThread thread;
    thread.post([&] {
      taskThread = std::this_thread::get_id();
      EXPECT_FALSE(SerialThread::leftBehind());
      running.set_value();
      released.wait();
      leftBehind = SerialThread::leftBehind();
      policy = sched_getscheduler(0);
      niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      done.set_value();
    });
    thread.post([&ranAfter, marker = std::move(waiting)] { ranAfter = true; });
    EXPECT_FALSE(waiting);
    running.get_future().wait();
  }
  EXPECT_EQ(foundation::serialThreadsAtWork(), 0u);
  EXPECT_FALSE(SerialThread::leftBehind());  // not a serial thread
  goOn.set_value();
  done.get_future().wait();
  EXPECT_TRUE(leftBehind);
  EXPECT_EQ(policy, SCHED_OTHER);
  EXPECT_EQ(niceness, getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
  EXPECT_EQ(wentOn.get(), taskThread);
  EXPECT_FALSE(ranAfter);
  // A later owner's tasks run at the app's priority too.
  for (int i = 0; i < 4; ++i) {
    SerialThread next;
    std::promise<int> ranAt;
    next.post([&ranAt] { ranAt.set_value(sched_getscheduler(0)); });
    EXPECT_EQ(ranAt.get_future().get(), SCHED_OTHER);
  }
}

// A thread whose owner went while it was idle serves a later owner, rather
// than a new thread being made for each.
TEST(SerialThreadTest, AThreadItsOwnerLeftIdleServesALaterOwner) {
  const auto threadOfAnOwner = [] {
    SerialThread thread;
    std::promise<pid_t> ranOn;
    thread.post([&ranOn] { ranOn.set_value(gettid()); });
    return ranOn.get_future().get();
  };
  pid_t last = threadOfAnOwner();
  EXPECT_TRUE(eventually([&] {
    const pid_t next = threadOfAnOwner();
    return std::exchange(last, next) == next;
  }));
}

}  // namespace
