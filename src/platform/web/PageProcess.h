#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/web/PageDrawing.h"
#include "platform/web/PageLinks.h"
#include "platform/web/PagePictures.h"

namespace web {

// What a page's process answers to its reading: the page's title and the
// pictures it holds.
struct PageReading {
  std::string title;
  std::vector<std::string> wanted;
};

// What it answers to a layout: what the layout draws, its links, where it
// placed the page's pictures, and the pictures it found it holds.
struct PageLayout {
  PageDrawing drawing;
  PageLinks links;
  PagePictures::Tops tops;
  std::vector<std::string> wanted;
};

// One page's process: the page engine's work on one page (reading its
// markup, laying it out, writing down what it draws) in a process of its
// own (the program lanxi-page beside this one), as a phone's web view runs
// web content. The work's cost is the page's to decide, in more ways than
// any bound of the page's shapes holds, so the app never runs it: it hands
// the process the page and takes back the drawing and the links. The
// process shares no memory and no lock with the app; it is held to a
// budget of memory and CPU time, watched from here while it works and
// ended past it; and it is ended when its page goes. Its going gives all it
// held back to the system.
class PageProcess {
 public:
  // What one page may cost its process above what the process held ready:
  // ten times an ordinary article's memory and some hundred times its time.
  struct Budget {
    std::chrono::milliseconds cpu;
    std::size_t memoryBytes;
  };
  static Budget budget();
  // Tests: another budget for the processes that start from now on; none
  // for the usual one.
  static void setBudgetForTests(std::optional<Budget> budget);

  // Starts the program; null when it cannot start. The process then gets
  // itself ready (its fonts, the engine's defaults) while it waits for a
  // page.
  static std::unique_ptr<PageProcess> start();
  // Ends the process if it still runs, and waits for its end.
  ~PageProcess();
  PageProcess(const PageProcess&) = delete;
  PageProcess& operator=(const PageProcess&) = delete;

  // The page's work, asked from one thread at a time (the page's thread),
  // which waits for the answer. Nothing when the process has ended (ended
  // by end(), past its budget, at the process's end, or by a fault of its
  // own): the page then shows without it.
  std::optional<PageReading> read(std::string_view url, std::string_view html);
  // Lays the page out at the width with the pictures that arrived since the
  // last layout.
  std::optional<PageLayout> layOut(int width, int height,
                                   const std::vector<std::pair<std::string, graphics::Size>>& arrived);
  // The page read plainly (PlainPage) and laid out at the width, for a
  // page the engine is late with or could not lay out.
  std::optional<PageDrawing> readPlainly(std::string_view html, int width);
  // Tests: keeps the process busy for the time (forever for zero), as a
  // layout that never ends would.
  bool spinForTests(std::chrono::milliseconds time);

  // Any thread: ends the process at once; what it was asked answers
  // nothing.
  void end();
  bool hasEnded() const { return ended_; }
  pid_t pid() const { return pid_; }

  // What a page asks and what its process answers, each a kind and bytes.
  enum class Kind : std::uint32_t { ready = 1, read, layOut, plain, spin };

 private:
  PageProcess(pid_t pid, int socket, Budget budget);
  std::optional<std::string> ask(Kind kind, const std::string& payload);
  // Waits for the next message; false when the process ended first.
  bool receive(Kind& kind, std::string& payload);
  // Ends the process when it has passed its budget or the app is ending.
  void watch();

  const pid_t pid_;
  const int socket_;
  const Budget budget_;
  // What the process held and had spent when ready, counted from its start
  // until then.
  std::size_t readyMemory_ = 0;
  std::chrono::milliseconds readyCpu_{0};
  std::mutex endMutex_;  // over the kill, so that no other process gets it
  std::atomic<bool> ended_{false};
  bool reaped_ = false;
};

}  // namespace web
