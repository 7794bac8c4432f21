#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "portal-sim/PortalSim.h"
#include "support/RequestRoad.h"
#include "support/TempHome.h"

namespace nettest {

using namespace std::chrono_literals;
using harness::runUntilRoadHolds;
using harness::runUntilRoadIdle;

// Writes down every report it gets, in order.
class Recorder : public net::HttpRequestDelegate {
 public:
  void requestFinished(const std::shared_ptr<net::HttpRequest>& request) override {
    finished.push_back(request);
    order.push_back(request);
  }
  void requestFailed(const std::shared_ptr<net::HttpRequest>& request) override {
    failed.push_back(request);
    order.push_back(request);
  }
  std::size_t reports() const { return order.size(); }

  std::vector<std::shared_ptr<net::HttpRequest>> finished;
  std::vector<std::shared_ptr<net::HttpRequest>> failed;
  std::vector<std::shared_ptr<net::HttpRequest>> order;
};

// An answer that never comes: the connection is closed instead.
inline portalsim::ScriptedAnswer droppedConnection() {
  portalsim::ScriptedAnswer answer;
  answer.dropConnection = true;
  return answer;
}

inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  return foundation::RunLoop::main().runUntil(done, timeout);
}


// A portal simulator on a free port, a fresh data root and the client's
// default time-out as the app has it.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::RunLoop::main().reset();
    ASSERT_GT(sim.start(), 0);
  }
  void TearDown() override {
    net::HttpClient::shared().cancelAll();
    net::HttpClient::shared().setDefaultTimeout(10s);
    sim.stop();
    foundation::RunLoop::main().reset();
  }

  std::string url(const std::string& path) const { return sim.baseUrl() + path; }

  std::string writeFile(const std::string& name, const std::string& bytes) const {
    const std::string path = home.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A port on which nothing listens.
  static int closedPort() {
    portalsim::PortalSim gone;
    const int port = gone.start();
    gone.stop();
    return port;
  }

  TempHome home;
  portalsim::PortalSim sim;
};

}  // namespace nettest
