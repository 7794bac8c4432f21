#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/pagewire/PageLinks.h"
#include "platform/pagewire/PagePictures.h"
#include "platform/pagewire/PageWire.h"
#include "platform/web/IdleWatch.h"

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

// A page's process: the page engine's work on one page (reading its
// markup, laying it out, writing down what it draws) in a process of its
// own (the program lanxi-page beside this one), as a phone's web view runs
// web content. The work's cost is the page's to decide, in more ways than
// any bound of the page's shapes holds, so the app never runs it: it hands
// the process the page and takes back the drawing and the links. The
// process shares no memory and no lock with the app; each page it serves
// is held to a budget of memory and CPU time, and to an answer while it
// works, watched from here and ended past either; and a page that goes
// while its process works ends the process, which gives all it held back
// to the system. One that goes while its process rests gives the process
// back for another page (PageProcesses), once it has let go of the page.
class PageProcess {
 public:
  // How long a process may owe an answer while it does nothing towards it:
  // every thread of it asleep (a deadlock inside it looks so) or stopped,
  // spending no CPU, counted while its watcher runs (IdleWatch). One at
  // work, however slowly a busy machine lets it run, is waited for.
  static constexpr std::chrono::milliseconds kAnswerWithin{5000};

  // What one page may cost its process above what the process held and
  // had spent when the page took it: ten times an ordinary article's
  // memory and some hundred times its time; and the most time it may sit
  // idle, counted while its watcher runs, while it owes the page an answer.
  struct Budget {
    std::chrono::milliseconds cpu;
    std::size_t memoryBytes;
    std::chrono::milliseconds idle = kAnswerWithin;
  };
  static Budget budget();
  // Tests: another budget for the pages that start from now on; none for
  // the usual one.
  static void setBudgetForTests(std::optional<Budget> budget);

  // Starts the program; null when it cannot start. The process then gets
  // itself ready (its fonts, the engine's defaults) while it waits for a
  // page.
  static std::unique_ptr<PageProcess> start();
  // Ends the process if it still runs, and waits for its end.
  ~PageProcess();
  PageProcess(const PageProcess&) = delete;
  PageProcess& operator=(const PageProcess&) = delete;

  // A page takes the process: its budget counts from here.
  void beginPage();
  // The page's work, asked from one thread at a time (the page's thread),
  // which waits for the answer. Nothing when the process has ended (ended
  // by end(), past its budget, at the process's end, or by a fault of its
  // own) or its page has left: the page then shows without it.
  std::optional<PageReading> read(std::string_view url, std::string_view html);
  // Lays the page out at the width with the pictures that arrived since the
  // last layout.
  std::optional<PageLayout> layOut(int width, int height,
                                   const std::vector<std::pair<std::string, graphics::Size>>& arrived);
  // The page read plainly (PlainPage) and laid out at the width, for a
  // page the engine is late with or could not lay out.
  std::optional<PageDrawing> readPlainly(std::string_view html, int width);
  // Any thread: the page has gone. Work under way ends with the process;
  // none is asked from now on.
  void leave();
  // Once its page has gone and nothing else asks it: the process lets go
  // of the page and gives back the memory it freed; false when it has
  // ended. What it then holds, resting.
  bool release();
  // What it holds, resting, beyond what it held ready: what its pages have
  // left it keeping (the text sizes it knows).
  std::size_t grownSinceReady() const { return pageMemory_ > readyMemory_ ? pageMemory_ - readyMemory_ : 0; }
  // Tests: keeps the process busy for the time (forever for zero), as a
  // layout that never ends would.
  bool spinForTests(std::chrono::milliseconds time);

  // Any thread: ends the process at once; what it was asked answers
  // nothing.
  void end();
  bool hasEnded() const { return ended_; }
  // Whether it was ended as one that stopped answering: a page may try
  // another before it does without.
  bool stoppedAnswering() const { return stoppedAnswering_; }
  pid_t pid() const { return pid_; }

  // The kinds of message a page and its process hand each other.
  using Kind = PageMessage;

 private:
  PageProcess(pid_t pid, int socket);
  std::optional<std::string> ask(Kind kind, std::initializer_list<std::string_view> pieces);
  // Waits for the next message; false when the process ended first.
  bool receive(Kind& kind, std::string& payload);
  // What the process holds and has spent now is where its page's budget
  // counts from.
  void countFromNow();
  // Ends the process when its page has passed its budget, it has sat idle
  // owing an answer past its budget's idle time, or the app is ending.
  void watch();

  const pid_t pid_;
  const int socket_;
  Budget budget_;  // the page's
  bool ready_ = false;
  bool counted_ = false;  // the page's budget counts from its taking
  // What the process held and had spent where its page's budget counts
  // from: its start until it is ready, then its taking.
  std::size_t pageMemory_ = 0;
  std::chrono::milliseconds pageCpu_{0};
  std::size_t readyMemory_ = 0;
  // The asking thread's: how long the process owing an answer has sat
  // idle.
  IdleWatch idle_;
  std::atomic<bool> stoppedAnswering_{false};
  std::atomic<bool> busy_{false};
  std::atomic<bool> left_{false};
  std::mutex endMutex_;  // over the kill, so that no other process gets it
  std::atomic<bool> ended_{false};
  bool reaped_ = false;
};

}  // namespace web
