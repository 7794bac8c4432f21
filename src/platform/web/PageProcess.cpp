#include "platform/web/PageProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/Sanitizers.h"
#include "platform/foundation/SerialThread.h"
#include "platform/pagewire/PageWire.h"

extern char** environ;

namespace web {

namespace {

using Kind = PageProcess::Kind;

// How often a page's work is looked at while the app waits for it: the
// most it can pass its budget by is what it does in this time.
constexpr int kWatchEveryMs = 10;

// The sanitizers' builds run the same work several times slower and
// hold several times the memory; their budgets grow alike, the wait for an
// idle process too: there a process sits waiting while its sanitizer reads
// a report's stacks in a process of its own, which takes a second or more
// to start from one of the sanitizer's size.
constexpr int kSlower = foundation::kUnderThreadSanitizer    ? 15
                        : foundation::kUnderAddressSanitizer ? 4
                                                             : 1;
constexpr int kLarger = foundation::kUnderThreadSanitizer    ? 8
                        : foundation::kUnderAddressSanitizer ? 4
                                                             : 1;
// The kernel holds a process's data to a limit only where no sanitizer
// maps its shadow memory as data. The limit lies this far past the budget,
// which is watched: a page that grows as pages do is ended as it passes
// its budget and shows its plain reading, while one that takes memory
// faster than it is watched gets no more than this, whatever its work
// then makes of that.
constexpr bool kLimitData = kLarger == 1;
constexpr std::size_t kPastBudget = 256 << 20;

std::mutex budgetMutex;
std::optional<PageProcess::Budget> testBudget;

std::string programPath() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : (self.parent_path() / "lanxi-page").string();
}

// The process's CPU time (all its threads') and resident memory; nothing
// once it has gone.
struct Usage {
  std::chrono::milliseconds cpu;
  std::size_t memory;
  std::size_t data;
};

std::optional<Usage> usageOf(pid_t pid) {
  static const long ticks = sysconf(_SC_CLK_TCK);
  static const long page = sysconf(_SC_PAGESIZE);
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream statFile(proc + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold anything; the fields after it do not.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) system = std::strtoull(field.c_str(), nullptr, 10);
  }
  std::ifstream statm(proc + "/statm");
  unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  if (!(statm >> size >> resident >> shared >> text >> lib >> data)) return std::nullopt;
  return Usage{std::chrono::milliseconds((user + system) * 1000 / static_cast<unsigned long long>(ticks)),
               static_cast<std::size_t>(resident * static_cast<unsigned long long>(page)),
               static_cast<std::size_t>(data * static_cast<unsigned long long>(page))};
}

// The state letter of each of the process's threads: the first alone
// tells nothing of one that waits on another.
std::string threadStates(pid_t pid) {
  std::string states;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (std::filesystem::directory_iterator it(tasks, error), end; !error && it != end; it.increment(error)) {
    std::ifstream statFile(it->path() / "stat");
    std::string stat;
    std::getline(statFile, stat);
    const std::size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size()) states += stat[close + 2];
  }
  return states;
}

// The CPU time the calling thread has had: a watcher given none saw
// nothing of what it watches.
std::chrono::nanoseconds ownCpu() {
  timespec spent{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
  return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
}

}  // namespace

PageProcess::Budget PageProcess::budget() {
  std::lock_guard lock(budgetMutex);
  if (testBudget) return *testBudget;
  return {std::chrono::milliseconds(3000 * kSlower), std::size_t{100} * kLarger << 20, kAnswerWithin * kSlower};
}

void PageProcess::setBudgetForTests(std::optional<Budget> budget) {
  std::lock_guard lock(budgetMutex);
  testBudget = budget;
}

std::unique_ptr<PageProcess> PageProcess::start() {
  const std::string program = programPath();
  int sockets[2];
  if (program.empty() || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return nullptr;
  // The process talks on descriptor 3 and inherits nothing else of the
  // app's: its files, its sockets, its other pages' processes.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sockets[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  std::string parent = std::to_string(getpid());
  std::string name = program;
  std::string flag = "--parent";
  char* argv[] = {name.data(), flag.data(), parent.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(sockets[1]);
  if (error != 0) {
    close(sockets[0]);
    foundation::log("page process: " + program + " did not start");
    return nullptr;
  }
  return std::unique_ptr<PageProcess>(new PageProcess(pid, sockets[0]));
}

PageProcess::PageProcess(pid_t pid, int socket) : pid_(pid), socket_(socket), budget_(budget()) {}

PageProcess::~PageProcess() {
  end();
  close(socket_);
  std::lock_guard lock(endMutex_);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

void PageProcess::end() {
  std::lock_guard lock(endMutex_);
  if (reaped_ || ended_.exchange(true)) return;
  kill(pid_, SIGKILL);
}

std::optional<PageReading> PageProcess::read(std::string_view url, std::string_view html) {
  WireWriter out;
  out.text(url);
  out.number(static_cast<std::uint64_t>(html.size()));  // the text's length; its bytes follow
  const auto answer = ask(Kind::read, {out.bytes(), html});
  if (!answer) return std::nullopt;
  WireReader in(*answer);
  PageReading reading;
  std::uint64_t wanted = 0;
  if (!in.text(reading.title) || !in.count(wanted, sizeof(std::uint64_t))) return std::nullopt;
  reading.wanted.resize(static_cast<std::size_t>(wanted));
  for (std::string& url : reading.wanted) in.text(url);
  if (!in.atEnd()) return std::nullopt;
  return reading;
}

std::optional<PageLayout> PageProcess::layOut(int width, int height,
                                              const std::vector<std::pair<std::string, graphics::Size>>& arrived) {
  WireWriter out;
  out.number(width);
  out.number(height);
  out.number(static_cast<std::uint64_t>(arrived.size()));
  for (const auto& [url, size] : arrived) {
    out.text(url);
    out.record(size);
  }
  const auto answer = ask(Kind::layOut, {out.bytes()});
  if (!answer) return std::nullopt;
  WireReader in(*answer);
  PageLayout layout;
  std::uint64_t tops = 0, wanted = 0;
  if (!layout.drawing.read(in) || !layout.links.read(in) || !in.count(tops, sizeof(int) + sizeof(std::uint64_t)))
    return std::nullopt;
  layout.tops.resize(static_cast<std::size_t>(tops));
  for (auto& [top, url] : layout.tops) {
    in.number(top);
    in.text(url);
  }
  if (!in.count(wanted, sizeof(std::uint64_t))) return std::nullopt;
  layout.wanted.resize(static_cast<std::size_t>(wanted));
  for (std::string& url : layout.wanted) in.text(url);
  if (!in.atEnd()) return std::nullopt;
  return layout;
}

std::optional<PageDrawing> PageProcess::readPlainly(std::string_view html, int width) {
  WireWriter before, after;
  before.number(static_cast<std::uint64_t>(html.size()));
  after.number(width);
  const auto answer = ask(Kind::plain, {before.bytes(), html, after.bytes()});
  if (!answer) return std::nullopt;
  WireReader in(*answer);
  PageDrawing drawing;
  if (!drawing.read(in) || !in.atEnd()) return std::nullopt;
  return drawing;
}

bool PageProcess::spinForTests(std::chrono::milliseconds time) {
  WireWriter out;
  out.number(static_cast<std::int64_t>(time.count()));
  return ask(Kind::spin, {out.bytes()}).has_value();
}

void PageProcess::beginPage() {
  budget_ = budget();
  counted_ = false;
  if (ready_) countFromNow();
}

void PageProcess::countFromNow() {
  counted_ = true;
  const auto usage = usageOf(pid_);
  if (!usage) return;
  pageMemory_ = usage->memory;
  pageCpu_ = usage->cpu;
  if constexpr (kLimitData) {
    const rlimit data{usage->data + budget_.memoryBytes + kPastBudget, RLIM_INFINITY};
    prlimit(pid_, RLIMIT_DATA, &data, nullptr);
  }
}

void PageProcess::leave() {
  left_ = true;
  if (busy_) end();
}

bool PageProcess::release() {
  left_ = false;
  if (!ask(Kind::release, {std::string_view()})) return false;
  countFromNow();
  return true;
}

std::optional<std::string> PageProcess::ask(Kind kind, std::initializer_list<std::string_view> pieces) {
  // Marked busy before the page's leaving is looked at, and the leaving
  // marked before the work is: one of the two sees the other.
  busy_ = true;
  struct Rest {
    std::atomic<bool>& busy;
    ~Rest() { busy = false; }
  } rest{busy_};
  if (left_ || ended_ || !sendMessage(socket_, static_cast<std::uint32_t>(kind), pieces)) return std::nullopt;
  idle_ = IdleWatch(budget_.idle);
  idle_.restart(std::chrono::steady_clock::now(), ownCpu());
  Kind answered{};
  std::string answer;
  while (receive(answered, answer)) {
    if (answered == kind) return answer;
    if (answered != Kind::ready) break;
    // What it holds and has spent for its fonts and the engine's defaults
    // is every page's.
    ready_ = true;
    if (!counted_) countFromNow();
    readyMemory_ = pageMemory_;
  }
  end();
  return std::nullopt;
}

bool PageProcess::receive(Kind& kind, std::string& payload) {
  WireHeader header{};
  std::size_t headerRead = 0;
  payload.clear();
  // An answer is at most what the process may hold, twice over.
  const std::size_t most = 2 * budget_.memoryBytes;
  for (;;) {
    pollfd ready{socket_, POLLIN, 0};
    const int polled = poll(&ready, 1, kWatchEveryMs);
    if (polled < 0 && errno != EINTR) return false;
    if (polled <= 0) {
      watch();
      if (ended_) return false;
      continue;
    }
    char* into = nullptr;
    std::size_t room = 0;
    if (headerRead < sizeof header) {
      into = reinterpret_cast<char*>(&header) + headerRead;
      room = sizeof header - headerRead;
    } else {
      const std::size_t had = payload.size();
      room = std::min<std::size_t>(header.size - had, 1 << 20);
      payload.resize(had + room);
      into = payload.data() + had;
    }
    const ssize_t got = ::recv(socket_, into, room, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    idle_.restart(std::chrono::steady_clock::now(), ownCpu());
    if (headerRead < sizeof header) {
      headerRead += static_cast<std::size_t>(got);
      if (headerRead == sizeof header && header.size > most) return false;
    } else {
      payload.resize(payload.size() - room + static_cast<std::size_t>(got));
    }
    if (headerRead == sizeof header && payload.size() == header.size) {
      kind = static_cast<Kind>(header.kind);
      return true;
    }
  }
}

void PageProcess::watch() {
  if (foundation::processEnding() || foundation::SerialThread::leftBehind()) return end();
  const auto usage = usageOf(pid_);
  if (!usage) return;
  const bool idle =
      idle_.look(std::chrono::steady_clock::now(), ownCpu(), IdleWatch::seen(threadStates(pid_), usage->cpu));
  if (usage->cpu - pageCpu_ > budget_.cpu) {
    foundation::log("page process: a page passed its CPU time");
    end();
  } else if (usage->memory > pageMemory_ + budget_.memoryBytes) {
    foundation::log("page process: a page passed its memory");
    end();
  } else if (idle) {
    foundation::log("page process: a page's process stopped answering");
    stoppedAnswering_ = !ended_;
    end();
  }
}

}  // namespace web
