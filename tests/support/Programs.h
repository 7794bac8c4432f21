#pragma once
#include <string>
#include <vector>

// The build's programs, run as a reader runs them from a shell.
namespace harness {

// The path of a program of the build (`lanxi-drive`, `portal-sim`), which
// lies beside the test program.
std::string builtProgram(const std::string& name);

struct ProgramRun {
  int exitStatus = -1;  // -1 when it did not exit by itself
  std::string standardError;
};
// Runs the program to its end with `input` on its standard input; with
// closedOutput it starts with its standard output closed (`>&-`), else
// what it writes there is dropped.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& input = {}, bool closedOutput = false);

}  // namespace harness
