#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/NetworkThread.h"

namespace net {

void PrintTo(NetworkThread::Moment moment, std::ostream* out) {
  constexpr const char* kNames[] = {"WakeUp", "ThreadEnd", "HandleFreed"};
  *out << kNames[static_cast<int>(moment)];
}

}  // namespace net

namespace {

using namespace std::chrono_literals;
using Moment = net::NetworkThread::Moment;

// The stop's wake-up may run late, after the network thread has already
// seen the stop and ended; the multi handle it wakes must still be there.
TEST(NetworkThreadTest, TheStopsWakeUpFindsTheHandleAliveHoweverLateItRuns) {
  net::HttpClient::shared();  // libcurl's set-up, done once by the client
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Moment> seen;
  bool heldPastTheThreadsEnd = false;
  {
    net::NetworkThread network([](std::uint64_t, net::HttpRequest::Outcome) {}, [&](Moment moment) {
      std::unique_lock lock(mutex);
      if (moment == Moment::WakeUp) {
        // Held back until the thread has ended (it sees the stop at its next
        // turn, a second at most); the bound only keeps a fault from hanging.
        heldPastTheThreadsEnd = changed.wait_for(lock, 30s, [&] {
          return std::find(seen.begin(), seen.end(), Moment::ThreadEnd) != seen.end();
        });
      }
      seen.push_back(moment);
      changed.notify_all();
    });
    network.stop();
  }
  EXPECT_TRUE(heldPastTheThreadsEnd);
  EXPECT_EQ(seen, (std::vector{Moment::ThreadEnd, Moment::WakeUp, Moment::HandleFreed}));
}

}  // namespace
