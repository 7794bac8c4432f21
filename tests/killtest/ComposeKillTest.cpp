#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "publish/PublishDiscloseViewControllerTest.h"
#include "support/ScopedSetting.h"

namespace {

namespace fs = std::filesystem;
using composetest::Draft;
using composetest::kSavePath;

// The child's row, and the data folder it works in (the parent's).
constexpr std::string_view kChildRow = "LANXI_KILLTEST_COMPOSE_ROW";
constexpr const char* kChildHome = "LANXI_KILLTEST_COMPOSE_HOME";
// The child tells the parent on this descriptor that it may be killed, and
// its standard input stays open while the parent lives.
constexpr int kReadyFd = 3;

const Draft kTipA{"路灯坏了", "东街口的路灯三天没亮。"};
const Draft kTipB{"井盖丢了", "西街的井盖不见了。"};
const Draft kNone{std::nullopt, std::nullopt};

class ComposeKill : public composetest::ComposeFixture {
 protected:
  void compose(const Draft& tip) {
    open();
    ASSERT_TRUE(typeTitle(*tip.first));
    ASSERT_TRUE(typeContent(*tip.second));
  }
  // 发布, until the save has reached the simulator, which holds it.
  void sendHeld() {
    const std::size_t saves = sim.requestsTo(kSavePath).size();
    ASSERT_TRUE(h.tapText("发布"));
    ASSERT_TRUE(h.runUntil([&] { return sim.requestsTo(kSavePath).size() > saves; }, 30));
  }
  // The back button and the answer to "是否保存草稿" (0 保存, 1 不保存).
  void leave(int answerToDraftQuestion) {
    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(answer("是否保存草稿", answerToDraftQuestion));
    ASSERT_EQ(stack->topViewController(), root);
  }

  // What the reader does in the child before the app is killed.
  void act(const std::string& row) {
    sim.script(kSavePath, {.delay = std::chrono::hours(1)});
    if (row == "cut short") {
      compose(kTipA);
      sendHeld();
    } else if (row == "cut short, left with 不保存") {
      compose(kTipA);
      sendHeld();
      leave(1);
    } else if (row == "cut short, B saved since") {
      compose(kTipA);
      sendHeld();
      leave(1);
      compose(kTipB);
      leave(0);
    } else if (row == "two cut short") {
      compose(kTipA);
      sendHeld();
      leave(1);
      compose(kTipB);
      sendHeld();
    } else if (row == "cut short, replace question showing") {
      // A's save fails after the reader left it, while B is being written:
      // A's texts become the draft, which B's 保存 asks before replacing.
      sim.script(kSavePath, {.status = 500, .delay = std::chrono::hours(1), .times = 1});
      compose(kTipA);
      sendHeld();
      leave(1);
      compose(kTipB);
      sim.clearScripts();
      ASSERT_TRUE(waitForAlert(PublishDiscloseViewController::kSendFailedDraftKept));
      ASSERT_TRUE(answer(PublishDiscloseViewController::kSendFailedDraftKept, 0));
      sim.script(kSavePath, {.delay = std::chrono::hours(1)});
      sendHeld();
      ASSERT_TRUE(tapBack());
      ASSERT_TRUE(answer("是否保存草稿", 0));
      ASSERT_TRUE(alert(PublishDiscloseViewController::kReplaceKeptDraft));
    } else if (row == "succeeded") {
      sim.clearScripts();
      compose(kTipA);
      ASSERT_TRUE(h.tapText("发布"));
      ASSERT_TRUE(waitForAlert("报料发布成功"));
    } else if (row == "failed on screen") {
      sim.clearScripts();
      sim.script(kSavePath, {.status = 500});
      compose(kTipA);
      ASSERT_TRUE(h.tapText("发布"));
      ASSERT_TRUE(waitForAlert(PublishDiscloseViewController::kSendFailed));
    } else {
      FAIL() << "no such row: " << row;
    }
  }

  // Runs the child on the row until it is ready, then kills it; what it
  // printed, when it was not ready.
  std::string runChildAndKill(const std::string& row) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path tmp = fs::path(h.home()) / "tmp";
    fs::create_directories(tmp);
    const std::string log = (tmp / "child.log").string();
    // Made before the fork: the child only sets its descriptors and execs.
    std::string filter = "--gtest_filter=ComposeKill.Child";
    std::vector<char*> arguments{const_cast<char*>(self.c_str()), filter.data(), nullptr};
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      const std::string_view text(*variable);
      const std::string_view name = text.substr(0, text.find('='));
      if (name != kChildRow && name != kChildHome && name != "TMPDIR" && !name.starts_with("GTEST_")) {
        variables.emplace_back(text);
      }
    }
    variables.push_back(std::string(kChildRow) + "=" + row);
    variables.push_back(std::string(kChildHome) + "=" + h.home());
    // What the child's own fixture makes lies in this test's folder.
    variables.push_back("TMPDIR=" + tmp.string());
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    int ready[2], alive[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(alive, O_CLOEXEC) != 0) return "no pipes";
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t child = fork();
    if (child == 0) {
      if (dup2(alive[0], 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0 || dup2(ready[1], kReadyFd) < 0) _exit(3);
      execve(self.c_str(), arguments.data(), environment.data());
      _exit(4);
    }
    close(ready[1]);
    close(alive[0]);
    close(output);
    if (child < 0) return "no child";
    // The child's answer, or its end: a guard against a child that hangs,
    // not a wait for time to pass.
    pollfd waitFor{.fd = ready[0], .events = POLLIN, .revents = 0};
    char byte = 0;
    const bool isReady = poll(&waitFor, 1, 120'000) == 1 && read(ready[0], &byte, 1) == 1;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(alive[1]);
    if (isReady) return "";
    std::ifstream in(log);
    return "the child was not ready:\n" + std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The next launch's compose screen, the word it says first (none: no
  // alert), and the draft it leaves stored.
  void expectNextLaunchShows(const Draft& draft, const std::string& word = {}) {
    foundation::UserDefaults::standard().reload();
    open();
    if (word.empty()) {
      EXPECT_EQ(alertCount(), 0u);
    } else {
      EXPECT_EQ(alertCount(), 1u);
      EXPECT_TRUE(alert(word, "报料可能已发布"));
      EXPECT_TRUE(answer(word, 0));
    }
    EXPECT_EQ(titleField()->text(), draft.first.value_or(""));
    EXPECT_EQ(contentBox()->text(), draft.second.value_or(""));
    stack->popToRootViewControllerAnimated(false);
    EXPECT_EQ(composetest::storedDraft(), draft);
  }
};

// The app killed with its tip on the way (the save held back) leaves the
// tip as the draft at the next launch, unless the reader saved another
// since; a send that ended before leaves what it left. The portal may have
// saved a tip cut short, so the next compose screen says so, and which tip
// it kept and which not: none goes without a word.
TEST_F(ComposeKill, ATipOnItsWayWhenTheAppIsKilledIsTheNextLaunchsDraft) {
  if (std::getenv(kChildRow.data())) GTEST_SKIP();
  struct Row {
    const char* what;
    Draft draft;
    std::string word;  // after the advice to look in 我的报料
  };
  const std::string check = "上次发布报料时应用已退出，请先在“我的报料”中查看，以免重复发布";
  const std::string aKept = "\n“路灯坏了”：标题和内容已存为草稿";
  for (const Row& row : {
           Row{"cut short", kTipA, check + aKept},
           Row{"cut short, left with 不保存", kTipA, check + aKept},
           Row{"cut short, B saved since", kTipB, check + "\n“路灯坏了”：已有更新的草稿“井盖丢了”，本条未保存"},
           Row{"two cut short", kTipB,
               check + "\n“路灯坏了”：已有更新的草稿“井盖丢了”，本条未保存\n“井盖丢了”：标题和内容已存为草稿"},
           Row{"cut short, replace question showing", kTipA,
               check + "\n“井盖丢了”：已有发布失败的报料“路灯坏了”存为草稿，本条未保存"},
           Row{"succeeded", kNone, ""},
           Row{"failed on screen", kNone, ""},
       }) {
    SCOPED_TRACE(row.what);
    UserDataCache::sharedInstance().setDiscloseDraft(std::nullopt, std::nullopt);
    ASSERT_EQ(runChildAndKill(row.what), "");
    expectNextLaunchShows(row.draft, row.word);
    // Kept once: the reader who discards it does not find it again.
    UserDataCache::sharedInstance().setDiscloseDraft(std::nullopt, std::nullopt);
    expectNextLaunchShows(kNone);
  }
}

// The app in the child: the reader's steps on the parent's data folder,
// then the word to the parent, which kills it.
TEST_F(ComposeKill, Child) {
  const char* row = std::getenv(kChildRow.data());
  if (!row) GTEST_SKIP() << "run by ATipOnItsWayWhenTheAppIsKilledIsTheNextLaunchsDraft";
  ScopedSetting home("LANXI_HOME", std::getenv(kChildHome));
  foundation::UserDefaults::standard().reload();
  act(row);
  ASSERT_FALSE(HasFatalFailure());
  const char byte = 1;
  ASSERT_EQ(write(kReadyFd, &byte, 1), 1);
  // Until the parent kills it, or goes without.
  char ignored;
  while (read(0, &ignored, 1) > 0) {
  }
}

}  // namespace
