/*
 * Tests the bounds put on an answer: a total deadline besides the idle time-out, a longer deadline
 * for a request with a bigger upload body, a byte cap on the answer, a buffer sized from the
 * announced length, and decoding that grows the text. The fixture's `run` records the report count
 * before it starts a request, so one test can run several requests against the same recorder.
 */
#include "NetTestSupport.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/TextDecoding.h"

using namespace nettest;
using net::FailureKind;
using net::HttpRequest;

namespace {

class AnswerLimitsTest : public SimTest {
 protected:
  std::shared_ptr<HttpRequest> run(const std::shared_ptr<HttpRequest>& request) {
    // Without this snapshot, a second `run` in the same test would return at once on the earlier
    // report.
    const auto before = recorder->reports();
    request->setDelegate(recorder);
    request->start();
    // 30 s leaves room for the four-second trickle to end on its own if no deadline stopped it.
    EXPECT_TRUE(pumpUntil([&] { return recorder->reports() > before; }, 30s));
    return request;
  }

  // An answer of 40 bytes, one every 100 ms: never idle for 300 ms, and
  // four seconds in all.
  void scriptTrickle() { sim.script("/slow", {.body = std::string(40, 'x'), .trickle = 100ms}); }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(AnswerLimitsTest, ATricklingAnswerEndsAtTheTotalDeadline) {
  scriptTrickle();
  auto request = HttpRequest::make(url("slow"));
  // 300 ms is never reached between bytes, yet the answer fails as `timedOut`, so the failure
  // comes from a deadline on the whole transfer.
  request->setTimeout(300ms);
  run(request);
  ASSERT_EQ(recorder->failed.size(), 1u);
  EXPECT_EQ(request->error().kind, FailureKind::timedOut);
}

TEST_F(AnswerLimitsTest, AnUploadEndsAtATotalDeadlineThatGrowsWithItsBody) {
  struct Row {
    std::size_t bytes;
    bool finishes;  // within three time-outs and the body's time at the slow pace
  };
  // A 1000-byte body does not lengthen the deadline past the four-second trickle, while a 64 KiB
  // body does.
  for (const Row row : {Row{1000, false}, Row{64 * 1024, true}}) {
    SCOPED_TRACE(row.bytes);
    // A fresh recorder per row keeps each row's `finished` count to that row's request.
    recorder = std::make_shared<Recorder>();
    scriptTrickle();
    auto request = HttpRequest::make(url("slow"));
    request->addData("voice", net::Bytes(row.bytes, 7), "voice.mp3", "audio/mpeg");
    request->setTimeout(300ms);
    run(request);
    EXPECT_EQ(recorder->finished.size(), row.finishes ? 1u : 0u);
    if (row.finishes) EXPECT_EQ(request->responseString(), std::string(40, 'x'));
    else EXPECT_EQ(request->error().kind, FailureKind::timedOut);
  }
}

TEST_F(AnswerLimitsTest, AnAnswerPastTheCapFailsWithNoBodyAndOneAtTheCapArrivesWhole) {
  const std::size_t cap = net::CurlTransfer::kMaxAnswerBytes;
  // One byte over the cap and exactly at the cap mark the two sides of the limit.
  sim.script("/big", {.body = std::string(cap + 1, 'x'), .contentType = "text/plain"});
  sim.script("/full", {.body = std::string(cap, 'x'), .contentType = "text/plain"});
  auto big = run(HttpRequest::make(url("big")));
  ASSERT_EQ(recorder->failed.size(), 1u);
  EXPECT_EQ(big->error().kind, FailureKind::tooLarge);
  // The answer that went over the cap keeps none of the bytes it received.
  EXPECT_TRUE(big->responseData().empty());
  auto full = run(HttpRequest::make(url("full")));
  ASSERT_EQ(recorder->finished.size(), 1u);
  EXPECT_EQ(full->responseData().size(), cap);
}

TEST_F(AnswerLimitsTest, AnAnswerThatAnnouncesItsLengthIsHeldInNoMoreRoomThanItTakes) {
  // A camera photo's size: grown by doubling it would hold 4 MB.
  const std::size_t size = 3'665'894;
  sim.script("/photo", {.body = std::string(size, 'x'), .contentType = "image/jpeg"});
  auto photo = run(HttpRequest::make(url("photo")));
  ASSERT_EQ(recorder->finished.size(), 1u);
  EXPECT_EQ(photo->responseData().size(), size);
  // The capacity equal to the size shows the buffer was sized once from the announced length.
  EXPECT_EQ(photo->responseData().capacity(), size);
}

TEST(AnswerDecodingTest, ATextThatGrowsInDecodingDecodesWhole) {
  // A half-width katakana is one byte in Shift_JIS and three in UTF-8.
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += "ｱ";
  // 5000 input bytes must come out as 15000 bytes of UTF-8, so the output cannot be bounded by the
  // input's length.
  EXPECT_EQ(net::decodeAnswerText(net::Bytes(5000, 0xB1), "text/plain; charset=Shift_JIS", ""),
            expected);
}

}  // namespace
