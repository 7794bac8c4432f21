#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "shell/LoginDefaults.h"
#include "store/MtSqlInterFace.h"
#include "store/UserDataCache.h"
#include "support/TempHome.h"

namespace {

// The writer: generation after generation, each store gets the generation's
// value; odd generations log a reader in, even ones log them out. After each
// whole generation it tells the parent its number.
[[noreturn]] void writeGenerations(int from, int pipeOut) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.reload();
  auto& store = MtSqlInterFace::shareInstance();
  MemFacade& facade = MemFacade::shareInstance();
  for (int generation = from;; ++generation) {
    const std::string value = std::to_string(generation);
    defaults.setString("killtest", value);
    defaults.synchronize();
    UserDataCache::sharedInstance().setDiscloseDraft(value, value);
    auto item = std::make_shared<SrvNewsData>();
    item->m_id = value;
    store.insertDataToNewsData({item}, true);
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = value;
    store.addFavoriteData(tip);
    kits::SecretStore::store("killtest", value);
    if (generation % 2) {
      facade.m_vexoNum = value;
      facade.m_uin = "o" + value;
      facade.m_key = "@key" + value;
      facade.VexoNickName = "reader " + value;
      LoginDefaults::saveLogin();
    } else {
      LoginDefaults::saveLogout();
    }
    if (write(pipeOut, &generation, sizeof generation) != sizeof generation) _exit(1);
  }
}

// The checker, in a process of its own like a relaunch: "" when every store
// holds the last whole generation or the one under way, else what is wrong.
std::string check(int done) {
  const auto within = [&](const std::string& text) {
    const int value = text.empty() ? 0 : std::atoi(text.c_str());
    return value == done || value == done + 1;
  };
  auto& defaults = foundation::UserDefaults::standard();
  defaults.reload();
  if (!within(defaults.stringForKey("killtest").value_or(""))) return "preferences";
  // Both texts of the draft from one write.
  const auto& drafts = UserDataCache::sharedInstance();
  const std::string draft = drafts.discloseTitleStr().value_or("");
  if (draft != drafts.discloseContentStr().value_or("") || !within(draft)) return "draft";
  auto& store = MtSqlInterFace::shareInstance();
  // Before the first whole generation the store may not be made yet.
  const auto cached = store.getNewsData(0);
  if (!cached && done > 0) return "list cache does not open";
  if (cached && (cached->size() > 1 || (!cached->empty() && !within(cached->front()->m_id)))) return "list cache";
  const auto favourites = store.getFavoriteData();
  if (!favourites && done > 0) return "favourites do not open";
  if (favourites && !favourites->empty() && !within(favourites->back()->m_id)) return "favourites";
  if (!within(kits::SecretStore::read("killtest").value_or(""))) return "secret store";
  LoginDefaults::restore();
  const MemFacade& facade = MemFacade::shareInstance();
  if (facade.m_vexoNum.empty()) return facade.m_key.empty() && facade.m_uin.empty() ? "" : "key without account";
  if (facade.m_key != "@key" + facade.m_vexoNum || facade.m_uin != "o" + facade.m_vexoNum) return "mixed login";
  return within(facade.m_vexoNum) ? "" : "stale login";
}

int lastGeneration(int pipeIn, int done) {
  int generation = 0;
  while (read(pipeIn, &generation, sizeof generation) == sizeof generation) done = generation;
  return done;
}

// Writers killed at random moments (a fixed seed) leave every file readable,
// holding its old or its new value, and the saved login whole.
TEST(KillTest, EveryStoreHoldsTheOldOrTheNewValueAndTheLoginIsWhole) {
  TempHome home;
  foundation::changeSetting("LANXI_SECRET_STORE", "file");
  std::mt19937 random(12);
  int done = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(fds[0]);
      writeGenerations(done + 1, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    done = lastGeneration(fds[0], done);
    close(fds[0]);

    int result[2];
    ASSERT_EQ(pipe(result), 0);
    const pid_t checker = fork();
    ASSERT_GE(checker, 0);
    if (checker == 0) {
      close(result[0]);
      const std::string fault = check(done);
      _exit(write(result[1], fault.data(), fault.size()) == static_cast<ssize_t>(fault.size()) ? 0 : 1);
    }
    close(result[1]);
    std::string fault;
    char buffer[64];
    for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) fault.append(buffer, static_cast<std::size_t>(n));
    close(result[0]);
    int status = 0;
    waitpid(checker, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fault, "") << "after generation " << done;
  }
  foundation::changeSetting("LANXI_SECRET_STORE", "");
}

}  // namespace
