/*
 * Runs work in a separate process and reports its wall time, success and peak memory. runInChild
 * forks, lets the child ready itself, then has it send back, through a pipe, its high-water mark
 * above the resident size it held just before the work; runProgram spawns a program and takes its
 * peak from wait4's resource usage.
 */
#include "support/ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace benchsupport {

namespace {

using Clock = std::chrono::steady_clock;

// A figure of this process's status in kB ("VmRSS", "VmHWM").
long statusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The key must be followed by a colon, so a longer key sharing its start does not match; atol
    // skips the spaces before the figure.
    if (line.rfind(key, 0) == 0 && line[std::strlen(key)] == ':') return std::atol(line.c_str() + std::strlen(key) + 1);
  }
  return 0;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

ChildRun runInChild(const std::function<void()>& ready, const std::function<bool()>& work) {
  ChildRun run;
  int report[2];
  // A pipe that cannot be made returns a run that is not ok.
  if (::pipe2(report, O_CLOEXEC) != 0) return run;
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    ready();
    const long before = statusKilobytes("VmRSS");
    const bool ok = work();
    // Figures are in kB: 307200 before and a 430080 peak send 122880, shown as 120 MB.
    const long added = statusKilobytes("VmHWM") - before;
    const ssize_t written = ::write(report[1], &added, sizeof added);
    ::_exit(ok && written == sizeof added ? 0 : 1);
  }
  ::close(report[1]);
  long added = 0;
  // A failed fork or a child that ends before writing leaves heard false, so the run is not ok,
  // though its time is kept.
  const bool heard = child > 0 && ::read(report[0], &added, sizeof added) == sizeof added;
  ::close(report[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  run.seconds = secondsSince(start);
  run.ok = heard && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMegabytes = double(added) / 1024;
  return run;
}

ChildRun runProgram(const std::vector<std::string>& argv) {
  ChildRun run;
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program's output goes to /dev/null so it does not mix with the benchmark table.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = secondsSince(start);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // ru_maxrss is in kB on Linux and covers the whole program.
  run.peakMegabytes = double(usage.ru_maxrss) / 1024;
  return run;
}

}  // namespace benchsupport
