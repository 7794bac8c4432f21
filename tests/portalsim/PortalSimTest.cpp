/*
 * Starts real PortalSim instances on loopback ports and drives them with an httplib client to
 * check what they record and how they answer. Each test starts a simulator, sends requests, then
 * reads requests() or requestsTo(path) for the method, path, query, headers, form fields and
 * multipart parts as received. Answers set with script() replace the simulator's own reply for a
 * count of uses, with an optional delay or a cut connection, until clearScripts() or stop(). The
 * last test runs the built portal-sim program to check how it refuses a bad --port argument.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cerrno>
#include <chrono>

#include "portal-sim/PortalSim.h"
#include "support/Programs.h"

using namespace portalsim;
using namespace std::chrono_literals;

namespace {

// Builds a fresh client aimed at the simulator's bound port; the five-second read timeout keeps a
// hung answer from stalling a test indefinitely.
httplib::Client clientFor(const PortalSim& sim) {
  httplib::Client client("127.0.0.1", sim.port());
  client.set_read_timeout(5, 0);
  client.set_url_encode(false);  // send queries exactly as the tests write them
  return client;
}

// Fills a ScriptedAnswer with status, body and count of uses; the default of -1 is what the tests
// use for an answer that keeps serving, as the script answering three times in a row below shows.
ScriptedAnswer answer(int status, std::string body, int times = -1) {
  ScriptedAnswer a;
  a.status = status;
  a.body = std::move(body);
  a.times = times;
  return a;
}

}  // namespace

// Two simulators started without a port each get a different free one and record only their own
// traffic; after one stops, a Get to it yields an empty result while the other still answers.
TEST(PortalSimTest, TwoInstancesRunAtOnceOnTheirOwnPorts) {
  PortalSim a, b;
  ASSERT_GT(a.start(), 0);
  ASSERT_GT(b.start(), 0);
  EXPECT_NE(a.port(), b.port());
  EXPECT_EQ(a.apiBaseUrl(), "http://127.0.0.1:" + std::to_string(a.port()) + "/api/");
  ASSERT_TRUE(clientFor(a).Get("/only-a"));
  ASSERT_TRUE(clientFor(b).Get("/only-b"));
  ASSERT_EQ(a.requests().size(), 1u);
  EXPECT_EQ(a.requests()[0].path, "/only-a");
  ASSERT_EQ(b.requests().size(), 1u);
  EXPECT_EQ(b.requests()[0].path, "/only-b");
  a.stop();
  EXPECT_FALSE(clientFor(a).Get("/gone"));
  EXPECT_TRUE(clientFor(b).Get("/still-here"));
}

// A port another simulator holds is refused, not shared: the kernel would
// split the requests between the two. Once let go it binds again at once.
TEST(PortalSimTest, APortThatIsHeldIsRefusedAndFreeAgainOnceLetGo) {
  PortalSim holder, second;
  const int port = holder.start();
  ASSERT_GT(port, 0);
  // A start on a held port returns -1 and leaves errno set to EADDRINUSE rather than sharing the
  // port.
  EXPECT_EQ(second.start(port), -1);
  EXPECT_EQ(errno, EADDRINUSE);
  // All eight requests reach the holder, so none were split off to the refused instance.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(clientFor(holder).Get("/held"));
  EXPECT_EQ(holder.requestsTo("/held").size(), 8u);
  EXPECT_TRUE(second.requests().empty());
  holder.stop();
  // Once the holder stops, the same port binds again and start returns it.
  EXPECT_EQ(second.start(port), port);
  EXPECT_TRUE(clientFor(second).Get("/again"));
  EXPECT_EQ(second.requestsTo("/again").size(), 1u);
}

TEST(PortalSimTest, RecordsGetQueryAndHeadersAsSent) {
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  // With URL encoding off, this query reaches the simulator byte for byte, and the header names
  // are sent in mixed case to test how names are matched.
  auto res = clientFor(sim).Get("/x/y?pageno=2&kw=%E5%B2%9A+%E6%B1%90&flag",
                                {{"X-Vexo-Uin", "o0012345"}, {"Cookie", "uin=o1; skey=k"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);  // nothing answers there
  const auto r = sim.requestsTo("/x/y").at(0);
  EXPECT_EQ(r.method, "GET");
  // query keeps the raw text, while queryFields holds decoded pairs in order: a '+' becomes a
  // space and a bare name like flag gets an empty value.
  EXPECT_EQ(r.query, "pageno=2&kw=%E5%B2%9A+%E6%B1%90&flag");
  const std::vector<std::pair<std::string, std::string>> fields{
      {"pageno", "2"}, {"kw", "岚 汐"}, {"flag", ""}};
  EXPECT_EQ(r.queryFields, fields);
  // header() finds a name whatever its case, yet headers keeps the spelling sent; a name that was
  // not sent, REMOTE_ADDR included, reads as an empty string.
  EXPECT_EQ(r.header("x-vexo-uin"), "o0012345");
  EXPECT_EQ(r.header("Cookie"), "uin=o1; skey=k");
  EXPECT_EQ(r.headers.count("X-Vexo-Uin"), 1u);  // names kept as sent
  EXPECT_EQ(r.header("REMOTE_ADDR"), "");
}

TEST(PortalSimTest, RecordsUrlEncodedAndMultipartForms) {
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  auto client = clientFor(sim);
  // The URL-encoded body stays raw in body and is decoded into formFields, where %2B becomes a
  // literal '+' while a bare '+' becomes a space.
  ASSERT_TRUE(client.Post("/form", "b=%E8%AF%84+%E8%AE%BA&a=1%2B1", "application/x-www-form-urlencoded"));
  const auto form = sim.requestsTo("/form").at(0);
  EXPECT_EQ(form.method, "POST");
  EXPECT_EQ(form.body, "b=%E8%AF%84+%E8%AE%BA&a=1%2B1");
  EXPECT_EQ(form.field("b"), "评 论");
  EXPECT_EQ(form.field("a"), "1+1");
  EXPECT_EQ(form.formFields.front().first, "b");  // order kept

  // The explicit length 10 keeps the bytes after the embedded NUL, which the plain C-string
  // constructor would stop at.
  const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
  httplib::MultipartFormDataItems items{{"token", "t-1", "", ""},
                                        {"file", png, "a.png", "image/png"},
                                        {"account", "1001", "", ""}};
  ASSERT_TRUE(client.Post("/upload", items));
  const auto multi = sim.requestsTo("/upload").at(0);
  // Each multipart item becomes a part in send order; the parts without a filename also appear in
  // formFields, the file part does not.
  ASSERT_EQ(multi.parts.size(), 3u);
  EXPECT_EQ(multi.parts[1].name, "file");
  EXPECT_EQ(multi.parts[1].filename, "a.png");
  EXPECT_EQ(multi.parts[1].contentType, "image/png");
  EXPECT_EQ(multi.parts[1].content, png);
  const std::vector<std::pair<std::string, std::string>> fields{{"token", "t-1"}, {"account", "1001"}};
  EXPECT_EQ(multi.formFields, fields);
}

// A script with times 1 answers once, then the path falls back to the simulator's own reply, 404
// here; the query string does not stop /s?q=1 from matching the script for /s.
TEST(PortalSimTest, ScriptedAnswersReplaceTheOwnOneForTheirTimes) {
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  auto client = clientFor(sim);
  ScriptedAnswer boom = answer(500, "boom", 1);
  // A content type set on the script is sent as the Content-Type header.
  boom.contentType = "text/plain";
  sim.script("/s", boom);
  auto first = client.Get("/s?q=1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 500);
  EXPECT_EQ(first->body, "boom");
  EXPECT_EQ(first->get_header_value("Content-Type"), "text/plain");
  auto second = client.Get("/s");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 404);  // script used up

  sim.script("/s", answer(200, R"({"ok":1})"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/s")->body, R"({"ok":1})");
  // clearScripts removes even a script with no limit on its uses.
  sim.clearScripts();
  EXPECT_EQ(client.Get("/s")->status, 404);
}

TEST(PortalSimTest, ScriptedDelayAndDroppedConnection) {
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  auto client = clientFor(sim);
  ScriptedAnswer slow = answer(200, "{}");
  // The answer is held at least this long before it is sent, measured on a steady clock.
  slow.delay = 150ms;
  sim.script("/slow", slow);
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.Get("/slow"));
  EXPECT_GE(std::chrono::steady_clock::now() - before, 150ms);

  ScriptedAnswer drop = answer(200, "{}", 1);
  // dropConnection closes the socket without a reply, so the client gets no result, yet the
  // request is recorded first; since times is 1 the following Get is answered normally.
  drop.dropConnection = true;
  sim.script("/drop", drop);
  auto dropped = client.Post("/drop", "a=1", "application/x-www-form-urlencoded");
  EXPECT_FALSE(dropped);
  EXPECT_EQ(sim.requestsTo("/drop").size(), 1u);  // it arrived, then the line was cut
  EXPECT_TRUE(client.Get("/drop"));
}

// stop must return promptly even while one handler sits in a 60-second delay and a keep-alive
// connection is idle; the loop waits until the delayed request is recorded so stop meets a handler
// already waiting.
TEST(PortalSimTest, StopCutsPendingDelaysAndIdleConnections) {
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  ScriptedAnswer forever = answer(200, "{}");
  forever.delay = 60s;
  sim.script("/forever", forever);
  std::thread waiting([&] { clientFor(sim).Get("/forever"); });
  auto idle = clientFor(sim);
  idle.set_keep_alive(true);
  ASSERT_TRUE(idle.Get("/keep"));
  while (sim.requestsTo("/forever").empty()) std::this_thread::sleep_for(1ms);
  const auto before = std::chrono::steady_clock::now();
  sim.stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);  // well within the delay
  // The waiting thread's Get returns once stop cuts its connection, so join does not wait out the
  // delay.
  waiting.join();
}

namespace {

// A port that is not a number from 0 to 65535 is refused by name, rather
// than read as another port or as any free one.
TEST(PortalSimProgram, RefusesAPortThatIsNotANumberFrom0To65535) {
  // The values cover out of range, not a number, a number with trailing text, empty and a leading
  // space; each must end the program with exit status 2 and an error naming the exact argument.
  for (const std::string port : {"99999", "65536", "abc", "-1", "80x", "", " 80"}) {
    SCOPED_TRACE(port);
    const auto ran = harness::runProgram({harness::builtProgram("portal-sim"), "--port", port});
    EXPECT_EQ(ran.exitStatus, 2);
    EXPECT_NE(ran.standardError.find("--port " + port + ": not a port number from 0 to 65535"), std::string::npos)
        << ran.standardError;
  }
}

}  // namespace
