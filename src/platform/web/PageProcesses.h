#pragma once
#include <memory>

#include "platform/web/PageProcess.h"

namespace web {

// The pages' processes. Starting one (a program, its libraries, its fonts,
// the engine's defaults) takes longer than an ordinary page's layout, so
// one is started ahead of need, which the next page takes as it starts,
// another starting for the page after. They are started from one thread
// kept for it as long as the app lives: a process is tied to the thread
// that started it and ends with it, so none outlives the app, however the
// app ends. The process's end stops the thread and ends the one waiting.
class PageProcesses {
 public:
  // A process is ready for the next page, or starting.
  static void prepare();
  // For a page's thread: the process ready, or one started now (waited
  // for); null when none can start or the app is ending.
  static std::unique_ptr<PageProcess> take();
};

}  // namespace web
