/*
 * Runs the build's programs, found beside the running test through /proc/self/exe. The input goes
 * in through a temporary file, standard output is closed or sent to /dev/null, and standard error
 * is gathered through a pipe. The exit status is kept only when the program exits normally.
 */
#include "support/Programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>


extern char** environ;

namespace harness {

std::string builtProgram(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& input, bool closedOutput) {
  ProgramRun run;
  // The input from a file, so that a program that ends before it has read
  // it all leaves no writer waiting.
  char inputPath[] = "/tmp/lanxi-program-input-XXXXXX";
  const int in = ::mkstemp(inputPath);
  int err[2];
  if (in < 0 || ::pipe2(err, O_CLOEXEC) != 0) return run;
  const bool written = ::write(in, input.data(), input.size()) == static_cast<ssize_t>(input.size());
  ::close(in);
  if (!written) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputPath, O_RDONLY, 0);
  if (closedOutput) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // args[0] is used as a path; posix_spawn does no PATH search.
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  char chunk[4096];
  for (ssize_t n; (n = ::read(err[0], chunk, sizeof chunk)) > 0;) run.standardError.append(chunk, std::size_t(n));
  ::close(err[0]);
  ::unlink(inputPath);
  int status = 0;
  // A failed spawn or a death by signal leaves exitStatus at -1.
  if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
}

}  // namespace harness
