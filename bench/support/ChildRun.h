#pragma once
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

// A piece of work run in a process of its own, so that its time and its
// memory are its own and another's beside them can be paired.
struct ChildRun {
  bool ok = false;
  double seconds = 0;
  // The most resident memory the work held: for work forked from this
  // process, above what the child held as it started; for a program, all of
  // its own.
  double peakMegabytes = 0;
};

// Runs the work in a child forked from this process, after what readies it
// (its memory counts as the child's start); ok when the work returned true.
// Neither may need a thread of this process.
ChildRun runInChild(const std::function<void()>& ready, const std::function<bool()>& work);
// Runs the program (no shell) to its end; ok when it exited with 0.
ChildRun runProgram(const std::vector<std::string>& argv);

}  // namespace benchsupport
