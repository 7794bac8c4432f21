#pragma once
#include <sys/types.h>

#include <memory>
#include <vector>

#include "platform/web/PageProcess.h"

namespace web {

// The pages' processes. Starting one (a program, its libraries, its fonts,
// the engine's defaults) takes longer than an ordinary page's layout, so
// one is kept ready ahead of need: one a page gave back at rest, or one
// started for the purpose. A page takes it as it starts, and another is
// started for the page after when none rests. They are started, and given
// back, on one thread kept for it as long as the app lives: a process is
// tied to the thread that started it and ends with it, so none outlives
// the app, however the app ends. The process's end stops the thread and
// ends those that wait.
class PageProcesses {
 public:
  // The most processes kept at rest.
  static constexpr std::size_t kMostResting = 2;

  // A process is ready for the next page, or starting.
  static void prepare();
  // For a page's thread: a process for a page, its budget counting from
  // now: one at rest, or the one started ahead, or one started now (waited
  // for); null when none can start or the app is ending.
  static std::unique_ptr<PageProcess> take();
  // A process whose page has gone while it rested: once it has let go of
  // the page, it rests for the next, unless it holds much more than it
  // did ready, or enough rest already. One that has ended is reaped there
  // too: a killed process may take long to exit on a busy machine, and the
  // page that goes on the main loop must not wait for it.
  static void giveBack(std::unique_ptr<PageProcess> process);
  // Tests: the processes at rest, each its id.
  static std::vector<pid_t> restingForTests();
};

}  // namespace web
