/*
 * Tests `RequestQueue` against the portal simulator. Requests wait until `go`, run at most four at
 * a time, start at once when added to a queue that is already running, and are all cancelled with
 * one report each when any one of them fails. A request cancelled by its owner gives up its place
 * without a report, and a queue that is destroyed cancels what it holds without reports. The
 * fixture's `add` makes a request, gives it the shared recorder as delegate and queues it.
 */
#include "NetTestSupport.h"
#include "platform/net/RequestQueue.h"

using namespace nettest;
using net::FailureKind;
using net::HttpRequest;
using net::RequestQueue;

namespace {

class RequestQueueTest : public SimTest {
 protected:
  std::shared_ptr<HttpRequest> add(const std::string& path) {
    auto request = HttpRequest::make(url(path));
    request->setDelegate(recorder);
    queue->addRequest(request);
    return request;
  }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // Made without a width, so the limit of four tested below applies.
  std::shared_ptr<RequestQueue> queue = RequestQueue::make();
};

TEST_F(RequestQueueTest, NothingStartsBeforeGo) {
  add("a");
  add("b");
  // Queued but not yet let go, nothing counts as in flight.
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_TRUE(sim.requests().empty());
  queue->go();
  ASSERT_TRUE(pumpUntil([&] { return recorder->finished.size() == 2; }));
  EXPECT_EQ(queue->requestsCount(), 0u);
}

TEST_F(RequestQueueTest, AtMostFourRunAtOnceAndTheRestFollow) {
  sim.script("/slow", {.body = "{}", .delay = 1s});
  for (int i = 0; i < 6; ++i) add("slow");
  queue->go();
  // Four reach the simulator while the other two wait for places.
  ASSERT_TRUE(pumpUntil([&] { return sim.requests().size() == 4; }));
  // The four hold their places until their answers come.
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 4u);
  EXPECT_EQ(recorder->reports(), 0u);
  EXPECT_EQ(queue->runningCount(), 4u);
  ASSERT_TRUE(pumpUntil([&] { return recorder->finished.size() == 6; }));
  EXPECT_EQ(sim.requests().size(), 6u);
}

TEST_F(RequestQueueTest, ARequestAddedToARunningQueueStartsAtOnce) {
  queue->go();
  add("late");
  // The queue is already running, so the new request starts inside `add`.
  EXPECT_EQ(queue->runningCount(), 1u);
  ASSERT_TRUE(pumpUntil([&] { return recorder->finished.size() == 1; }));
}

TEST_F(RequestQueueTest, OneFailureCancelsTheRestAndEachReportsOnce) {
  sim.script("/slow", {.body = "{}", .delay = 2s});
  sim.script("/broken", droppedConnection());
  std::vector<std::shared_ptr<HttpRequest>> others;
  // The three slow requests and `broken` fill the four places, and the last two wait. Seven
  // reports are expected: these six plus the one queued from the completion.
  for (int i = 0; i < 3; ++i) others.push_back(add("slow"));
  auto broken = add("broken");
  for (int i = 0; i < 2; ++i) others.push_back(add("slow"));  // waiting
  // A request queued by a report during the cancel is cancelled as well.
  std::shared_ptr<HttpRequest> queuedLate;
  broken->setCompletion([&](const auto&) {
    // The failing request reports before any of the cancelled ones.
    EXPECT_EQ(recorder->reports(), 1u);  // its own report comes first
    queuedLate = add("slow");
  });
  queue->go();
  ASSERT_TRUE(pumpUntil([&] { return recorder->reports() == 7; }));
  ASSERT_TRUE(runUntilRoadIdle());

  ASSERT_EQ(recorder->reports(), 7u);
  EXPECT_TRUE(recorder->finished.empty());
  EXPECT_EQ(recorder->order.front(), broken);
  EXPECT_EQ(broken->error().kind, FailureKind::other);
  others.push_back(queuedLate);
  for (const auto& other : others) {
    EXPECT_EQ(std::count(recorder->failed.begin(), recorder->failed.end(), other), 1);
    EXPECT_EQ(other->error().kind, FailureKind::cancelled);
  }
  // Only the three that were running can have reached the simulator.
  EXPECT_LE(sim.requestsTo("/slow").size(), 3u);  // the waiting ones never went out

  // The queue goes on with what comes later.
  auto after = add("after");
  ASSERT_TRUE(pumpUntil([&] { return after->isEnded(); }));
  EXPECT_FALSE(after->failed());
}

TEST_F(RequestQueueTest, ARequestCancelledByItsOwnerGivesUpItsPlace) {
  sim.script("/slow", {.body = "{}", .delay = 400ms});
  std::vector<std::shared_ptr<HttpRequest>> held;
  for (int i = 0; i < 4; ++i) held.push_back(add("slow"));
  auto next = add("next");
  queue->go();
  // The count stays at four, and `next`, which was waiting, still runs and succeeds.
  held[0]->cancel();
  EXPECT_EQ(queue->runningCount(), 4u);
  ASSERT_TRUE(pumpUntil([&] { return next->isEnded(); }));
  EXPECT_FALSE(next->failed());
  ASSERT_TRUE(pumpUntil([&] { return recorder->finished.size() == 4; }));
  // The owner's cancel gives no report, so the four finished are the three other held requests and
  // `next`.
  EXPECT_TRUE(recorder->failed.empty());
}

TEST_F(RequestQueueTest, AQueueThatGoesAwayCancelsWhatItHoldsWithoutReports) {
  sim.script("/slow", {.body = "{}", .delay = 300ms});
  for (int i = 0; i < 6; ++i) add("slow");
  queue->go();
  // Dropping the last reference to the queue cancels its requests at once, both running and
  // waiting.
  queue.reset();
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_EQ(recorder->reports(), 0u);
}

}  // namespace
