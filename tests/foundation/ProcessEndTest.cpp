#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialThread.h"

namespace {

using namespace std::chrono_literals;

// The threads of this process, the main one included (and a sanitizer's
// own, where one runs: each case compares with the count it started with,
// taken once a first thread has come and gone, as a sanitizer starts its
// own with the first).
int threadCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
    closedir(dir);
  }
  return count;
}

// The end cannot be undone, so each case plays it in a process of its own
// (the test program started again for the one case) and exits with what
// it found: 0 when all held, else the number of the first check that failed.
class ProcessEnd : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProcessEnd, WorkersFinishWhatTheyWereGivenAndEveryThreadIsJoined) {
  EXPECT_EXIT(
      {
        std::thread([] {}).join();
        const int threads = threadCount();
        auto done = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < 12; ++i) {
          foundation::dispatchGlobal([done] {
            std::this_thread::sleep_for(5ms);
            ++*done;
          });
        }
        auto own = std::make_shared<std::atomic<bool>>(false);
        foundation::detachNewThread([own] {
          std::this_thread::sleep_for(20ms);
          *own = true;
        });
        foundation::endThreads();
        std::exit(*done != 12 ? 1 : !*own ? 2 : threadCount() != threads ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProcessEnd, AWorkerWaitingOnTheMainThreadIsLetGoAndWhatIsPostedNeverRuns) {
  EXPECT_EXIT(
      {
        std::thread([] {}).join();
        const int threads = threadCount();
        auto ran = std::make_shared<std::atomic<int>>(0);
        auto waiting = std::make_shared<std::atomic<bool>>(false);
        foundation::dispatchGlobal([ran, waiting] {
          *waiting = true;
          foundation::dispatchMainSync([ran] { ++*ran; });
          // Asked again once the loop has ended: let go at once.
          foundation::dispatchMainSync([ran] { ++*ran; });
          foundation::dispatchMain([ran] { ++*ran; });
        });
        while (!*waiting) std::this_thread::yield();
        foundation::endThreads();
        foundation::RunLoop::main().runOnce();
        std::exit(*ran != 0 ? 1 : threadCount() != threads ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProcessEnd, LongWorkIsToldToStopAndPartsStopLatestFirstAfterTheWorkers) {
  EXPECT_EXIT(
      {
        std::thread([] {}).join();
        const int threads = threadCount();
        auto stop = std::make_shared<std::atomic<bool>>(false);
        foundation::detachNewThread(
            [stop] {
              while (!*stop) std::this_thread::sleep_for(1ms);
            },
            [stop] { *stop = true; });
        auto order = std::make_shared<std::string>();
        auto worked = std::make_shared<std::atomic<bool>>(false);
        foundation::atProcessEnd([order, worked] { *order += *worked ? "first" : "early"; });
        foundation::atProcessEnd([order] { *order += "second,"; });
        foundation::dispatchGlobal([worked] {
          std::this_thread::sleep_for(10ms);
          // Given to the pool while it ends: runs here, not lost.
          foundation::dispatchGlobal([worked] { *worked = true; });
        });
        foundation::endThreads();
        foundation::endThreads();  // a second end does nothing
        std::exit(*order != "second,first" ? 1 : threadCount() != threads ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Work that never ends (a page whose layout would run for ever) holds the
// end only so long: the parts still stop and save, and the process ends
// with the status it was given, its statics never destroyed under the
// worker. The worker waits on what the test never gives: past the wait it
// would let go, and an end that waited for it would then destroy the
// statics (exit code 3) or return (exit code 4).
TEST_F(ProcessEnd, AWorkerThatNeverFinishesHoldsTheEndOnlyForTheWaitAndThePartsStillStop) {
  EXPECT_EXIT(
      {
        static struct DestroyedLast {
          ~DestroyedLast() { _exit(3); }
        } destroyedLast;
        auto never = std::make_shared<std::promise<void>>();
        auto running = std::make_shared<std::promise<void>>();
        foundation::dispatchGlobal([never, running] {
          running->set_value();
          never->get_future().wait_for(60s);
        });
        running->get_future().wait();
        auto finished = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < 4; ++i) foundation::dispatchGlobal([finished] { ++*finished; });
        foundation::atProcessEnd([finished] {
          std::fprintf(stderr, "saved after %d tasks\n", finished->load());
        });
        foundation::endThreads(0, 50ms);
        std::exit(4);
      },
      ::testing::ExitedWithCode(0), "saved after 4 tasks");
}

// A serial thread whose task does not end (a page's layout) is given a
// moment, not the wait: the parts stop and save while it still runs, and
// the process ends with its status, its statics left to the thread. One
// that has nothing to do is joined with the rest. The wait is long, so an
// end that waited for the task would find it finished (exit code 1), and
// one that destroyed the statics under it would exit with 3.
TEST_F(ProcessEnd, ASerialThreadAtWorkIsLeftAndIdleOnesEndWithTheRest) {
  EXPECT_EXIT(
      {
        static struct DestroyedLast {
          ~DestroyedLast() { _exit(3); }
        } destroyedLast;
        auto idle = std::make_unique<foundation::SerialThread>();
        idle->post([] {});
        auto finished = std::make_shared<std::atomic<bool>>(false);
        auto running = std::make_shared<std::promise<void>>();
        static foundation::SerialThread atWork;
        atWork.post([finished, running] {
          running->set_value();
          std::this_thread::sleep_for(3s);
          *finished = true;
        });
        running->get_future().wait();
        foundation::atProcessEnd([finished] {
          if (*finished) _exit(1);
          std::fprintf(stderr, "saved while the page was at work\n");
        });
        foundation::endThreads(0, 30s);
        std::exit(4);
      },
      ::testing::ExitedWithCode(0), "saved while the page was at work");
}

}  // namespace
