#include "NetTestSupport.h"

using namespace nettest;
using net::HttpRequest;

namespace {

class PostOnceTest : public SimTest {
 protected:
  std::shared_ptr<HttpRequest> run(const std::shared_ptr<HttpRequest>& request) {
    auto recorder = std::make_shared<Recorder>();
    request->setDelegate(recorder);
    request->start();
    EXPECT_TRUE(pumpUntil([&] { return recorder->reports() > 0; }));
    return request;
  }
};

}  // namespace

// A connection cut after a post went out may have cut it after the portal
// took it: a comment or a tip sent again would be there twice. Only a
// request that changes nothing is sent again on a fresh connection.
TEST_F(PostOnceTest, APostWhoseConnectionIsCutIsNotSentAgain) {
  sim.script("/warm", {.body = "ok"});
  sim.script("/post", droppedConnection());
  run(HttpRequest::make(url("warm")));  // leaves a connection open to reuse

  auto post = HttpRequest::make(url("post"));
  post->addField("content", "一条评论");
  run(post);

  EXPECT_TRUE(post->failed());
  EXPECT_EQ(sim.requestsTo("/post").size(), 1u);
}
