#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "portal-sim/PortalSim.h"
#include "support/AppHarness.h"

namespace kits {
class StandInApps;
}

namespace harness {

// A reader's login as the facade holds it after the login screen.
struct ReaderLogin {
  std::string number = "12345678";
  std::string uin = "o0012345678";
  std::string key = "@Lk93xQ";
  std::string nickName = "岚汐读者";
  std::string avatar = "http://img.example/a.png";
};

// One reader's device for a test: the harness (its own data root, the
// clock, every process-wide state fresh), the portal simulator on loopback
// with every address of the app pointed at it, the secret store in a file
// of the data root, and on demand the stand-in apps and a login. Everything
// is put back when it goes.
class Reader {
 public:
  explicit Reader(graphics::Size screen = kScreen375x667, AppHarness::Clock clock = AppHarness::Clock::manual);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Whether the simulator listens.
  bool started() const { return started_; }
  AppHarness& harness() { return harness_; }
  portalsim::PortalSim& sim() { return sim_; }
  const portalsim::PortalSim& sim() const { return sim_; }
  // The simulator's address of a path ("media/banner.png").
  std::string url(const std::string& path) const { return sim_.baseUrl() + path; }

  // The stand-in apps, installed afresh (with the "installed" settings as
  // they are now); an earlier set goes first.
  kits::StandInApps& installApps();
  void removeApps();
  const std::shared_ptr<kits::StandInApps>& apps() const { return apps_; }

  // The facade's login and the saved login, as after a login.
  void loggedIn(const ReaderLogin& login = {});
  // No login in the facade nor saved.
  void loggedOut();

 private:
  AppHarness harness_;
  portalsim::PortalSim sim_;
  bool started_ = false;
  std::shared_ptr<kits::StandInApps> apps_;
};

// An answer for the next request only, in place of the simulator's own.
inline portalsim::ScriptedAnswer once(std::string body, int status = 200) {
  portalsim::ScriptedAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  answer.times = 1;
  return answer;
}

// A test whose cases each run on a reader's device of their own.
class ReaderFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(reader.started()); }

  Reader reader;
  AppHarness& h = reader.harness();
  portalsim::PortalSim& sim = reader.sim();
};

}  // namespace harness
