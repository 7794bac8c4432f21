#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/SerialThread.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace web {

class PageDrawing;
class PageImages;
class PageLinks;
class PageProcess;

// One page of a web view. The page engine's work grows faster than the
// page in ways no bound of its shapes holds (nested boxes laid out again
// and again, selectors that backtrack, numbers written out at length), so
// the app never runs it: each page's HTML is made on a thread of its own
// (foundation::SerialThread), which hands it to the page's own process
// (PageProcess) and waits there for a drawing and the links of each
// layout, and the main loop shows those. The process is held to a budget
// of memory, CPU time and an answer while it owes one, and ends with the
// page; one ended as it stopped answering is tried once more in another
// process before the page does without the engine. A page the engine has
// not laid out within kPlainAfter, or whose process ended before its first
// layout, shows its text read in one pass by PlainPage, on a second
// thread of the page's and in a second process it holds, until the
// engine's layout replaces it. A page out of sight
// gives its process back once at rest and keeps what it shows, and what
// it needs to be read again in another. Main thread only.
class Page : public std::enable_shared_from_this<Page> {
 public:
  // What shows is new: the first showing, the engine's layout in place of
  // the plain text, a layout again, or a picture of the layout decoded
  // again.
  using Shown = std::function<void(Page& page)>;

  static constexpr std::chrono::milliseconds kPlainAfter{1000};

  // Makes the HTML, reads the page and lays it out at the viewport's width
  // on the page's thread. The caller holds the page while it wants it: its
  // going stops the work, and shown is not called after it.
  static std::shared_ptr<Page> make(std::function<std::string()> html, std::string url, graphics::Size viewport,
                                    Shown shown);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  const std::string& url() const { return url_; }
  const std::string& title() const { return title_; }
  // The size of what shows; at least the width it was laid out at.
  graphics::Size size() const;
  // The width of the layout shown; -1 before the first.
  int laidOutWidth() const { return laidOutWidth_; }
  // Whether what shows is the plain text, the engine's layout not yet in.
  bool isPlain() const { return plain_; }
  // Whether a layout is under way on the page's thread.
  bool isLayingOut() const { return layingOut_; }

  // Lays the page out again at the width, on its thread; shown tells when
  // it shows. One asked for while another is under way follows it, at the
  // latest width asked for. A picture that arrives lays the page out again
  // by itself.
  void layOut(int width, int viewportHeight);
  // What the layout shown draws, and the pictures it names: null until
  // they have arrived, while they are let go of far from what shows (or
  // when they never will), and how many times one has come in.
  const std::shared_ptr<const PageDrawing>& drawing() const { return drawing_; }
  graphics::Image picture(const std::string& url) const;
  std::size_t picturesArrived() const;
  // The bytes of the pictures' pixels the page holds.
  std::size_t pictureBytes() const;

  // The resolved address of the link under the point (page pixels).
  std::optional<std::string> linkAt(graphics::Point point) const;
  // The first link whose text or address (as written or resolved) is this.
  std::optional<std::string> findLink(const std::string& textOrHref) const;
  bool isLoadingImages() const;
  // The part of the page shown (page pixels): the pictures near it are
  // fetched, as the reader scrolls.
  void show(const graphics::Rect& shown);
  // The page's view left the window (a screen pushed over it, its own
  // gone) or came back. Out of sight, a page laid out once lays out no
  // more and gives its process back as soon as none is under way, keeping
  // its drawing, links, HTML and its pictures' sizes, but none of their
  // pixels: a system ends the processes of pages out of sight, and
  // discards their decoded pictures. Back in sight, it shows its last
  // drawing at once and takes a process only to lay out again (another
  // width, a picture that arrived meanwhile), reading its HTML there anew.
  void setOutOfSight(bool outOfSight);

  // Tests only: each page's thread runs this once it has the page's plain
  // reading and its process (null when none could start), before the
  // process reads the page, as a page whose reading never ends would hold
  // it there. None to run nothing.
  static void holdEngineForTests(std::function<void(PageProcess* process)> hold);
  // Tests only: the page's process, once the page has taken one; 0 before,
  // after, and while it has given it back out of sight.
  pid_t processIdForTests() const;

 private:
  struct Held;
  struct Engine;
  struct Plain;
  struct Width {
    int width, height;
    friend bool operator==(const Width&, const Width&) = default;
  };
  struct LaidOut;

  Page(std::string url, Width viewport, Shown shown);
  void start(std::function<std::string()> html);
  void read(std::string title, bool hasPictures);
  void startLayout();
  // Whether the layout shown is not at the width wanted or misses a
  // picture that arrived.
  bool isLayoutStale() const;
  void laidOut(LaidOut& result, Width width, std::size_t arrivals);
  // Out of sight and at rest: the page's process goes back to the pool.
  void rest();
  // The page's thread: the page's process has ended; it goes, and the
  // page shows without it.
  static void endEngine(Engine& engine, const std::weak_ptr<Page>& weak);
  // The page's process ended before it could lay the page out.
  void engineEnded();
  void wantPlain();
  // Reads the HTML plainly and lays it out on the plain reading's thread,
  // for showPlain.
  void layOutPlain();
  void showPlain(std::shared_ptr<const PageDrawing> drawing, int width);
  void imageArrived();

  std::string url_;
  std::string title_;
  Shown shown_;
  std::shared_ptr<PageImages> images_;
  std::shared_ptr<const PageDrawing> drawing_;
  std::shared_ptr<const PageLinks> links_;
  int laidOutWidth_ = -1;
  Width wanted_;
  // The engine's last layout: its width, and how many pictures had arrived.
  Width laidOut_{-1, -1};
  std::size_t laidOutArrivals_ = 0;
  bool outOfSight_ = false;
  bool read_ = false;
  bool layingOut_ = false;
  bool laidOutOnce_ = false;
  bool plain_ = false;
  bool engineEnded_ = false;
  int plainAsked_ = -1;  // the width of the last plain reading asked for
  // Only the page's thread uses what these hold; the page hands them to it
  // as it goes, so that they go there.
  std::shared_ptr<Engine> engine_;
  std::shared_ptr<Plain> plainReading_;
  // Last, so that they close before anything they run could miss. The
  // plain reading's is made when first wanted: most pages need none.
  std::optional<foundation::SerialThread> plainThread_;
  foundation::SerialThread thread_;
};

}  // namespace web
