// Every screen that shows what the portal answers, opened by the driver as
// a reader opens it, while the simulator (in a process of its own, so the
// memory is the app's alone) answers with each hostile kind in turn: HTML
// of 90,000 nested elements (deephtml) or 20,000 parse errors (errorhtml),
// HTML of 20,000 elements whose 50 pictures each come 300 ms late
// (pictureshtml), HTML in a font of 100,000 pixels (hugefont), tables
// spanning millions of columns (tablehtml), tables nested 1,000 deep
// (tablenest), 20,000 pictures of their own
// addresses (floodhtml), a picture hidden in a style under math (mathhtml),
// boxes laid out more than once nested 16 deep: table row groups under svg
// and math (svgtablehtml), tables by rules of names CSS has no spelling for
// (classhtml), by a rule with a block opened inside it (bracehtml) or by a
// style sheet inside svg (svgstylehtml), selectors that try every way to
// match: five descendant steps over 100 nested divs (descendanthtml), three
// sibling steps over 500 paragraphs (siblinghtml), 20,000 floats
// (floathtml), 20,000 rules over 200 nested divs (ruleshtml), lists
// numbered in Roman numerals from 1,999,999,999 (romanhtml), a page with
// a byte that is not UTF-8 and no charset (badbytehtml), a GBK page served
// as UTF-8 (gbkhtml),
// lists of 10,000 entries (longlist), entries whose fields or ids are of
// the wrong type (wrongtypes, badids), titles, contents and names that are
// long texts (longtext, hugetext, cjktext, tagtext, accenttext, markstext,
// emojitext, rtltext, and megatext: nearly eight megabytes of prose in one
// title), pictures that are PNG, GIF or progressive JPEG
// bombs (bombpng, bombgif, bombjpeg), and a movie of 8192 × 8192 pictures
// (bombmovie), served for every picture and for the movie played full
// screen as a tip's video plays (movie). From the step that opens the
// screen until it has settled, a frame is drawn over the last whenever
// what shows changed, at most 60 a second, as the desktop window draws
// them. Counters per screen: "<kind>_ms", the longest single turn of the
// main thread (the step itself counts as one, and so does each frame)
// with that kind, and "turn_ms" the longest of them all, that is how long
// the screen could not answer a touch (goal: under 100 ms); "turn_cpu_ms",
// the main thread's CPU time in that longest turn (far less than it when
// the machine kept the thread waiting); "<kind>_cpu_ms", the most CPU time
// the main thread spent in one turn with that kind, which a busier machine
// stretches by as many times as it has processes to a core (goal: under
// 15 ms); "<kind>_MB", the most memory the process held meanwhile with
// that kind, and "peak_MB" the most of them all (goal: under 300 MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "portal-sim/HostileAnswers.h"
#include "portal-sim/PictureBombs.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;
using benchsupport::Longest;
using Ms = std::chrono::duration<double, std::milli>;

std::string portal;

// Every hostile kind the simulator has, so that a kind added there is
// measured here too.
std::vector<std::string> hostileKinds() {
  std::vector<std::string> kinds = portalsim::hostileKinds();
  for (std::string& bomb : portalsim::pictureBombKinds()) kinds.push_back(std::move(bomb));
  return kinds;
}

// The kinds that answer a picture's path.
bool isPictureBomb(const std::string& kind) { return kind.starts_with("bomb") || kind == "photojpeg"; }

// The pictures of a page that holds many come in while it shows; a page of
// photos has its photos.
std::string picturesToo(const std::string& kind) {
  if (kind == "photoshtml") return "fail /media/photo.jpg photojpeg";
  return kind == "pictureshtml" ? "fail /media/{*} delay=300" : "";
}

struct Screen {
  // The path whose answers turn hostile; pictures are all of /media/.
  std::string endpoint;
  // The steps that open it; "{portal}" stands for the simulator's address.
  std::vector<std::string> steps;
};

// Opens the screen with the kind in place (none: the simulator's own
// answers): the longest turn and the peak memory (MB) until it settles.
std::pair<Longest, double> open(FramedDrive& drive, const Screen& screen, const std::string& kind) {
  auto& loop = foundation::RunLoop::main();
  drive.step("fail reset");
  if (!kind.empty())
    drive.step("fail " + (isPictureBomb(kind) ? std::string("/media/{*}") : screen.endpoint) + " " + kind);
  if (const std::string pictures = picturesToo(kind); !pictures.empty()) drive.step(pictures);
  ui::ImageLoader::shared().clearMemory();
  ui::ImageLoader::shared().clearDisk();
  loop.takeLongestTurn();
  loop.takeBusiestTurn();
  benchsupport::resetPeak();
  Longest longest;
  for (const std::string& line : screen.steps) longest.time([&] { drive.step(line); });
  // A page read off the main loop takes a while with no turn: not settled
  // before 1.5 s of quiet, nor in its first 2 s.
  drive.settle(longest, std::chrono::milliseconds(1500), std::chrono::seconds(30), std::chrono::seconds(2));
  longest.keep(loop.takeLongestTurn());
  longest.keep(0, Ms(loop.takeBusiestTurn().cpu).count());
  const double peak = benchsupport::peakMegabytes();
  FramedDrive::backToTab();
  drive.harness().runUntil([] { return false; }, 0.2);
  return {longest, peak};
}

void BM_HostileTurns(benchmark::State& state, const Screen& screen) {
  // My comments would ask for the login first.
  FramedDrive drive(portal, FramedDrive::Login::in);
  // Once with the simulator's own answers first: the first showing loads
  // the faces and pictures any answer would, which is no hostile answer's.
  open(drive, screen, "");
  Longest longest;
  double peak = 0;
  const std::vector<std::string> kinds = hostileKinds();
  std::vector<Longest> perKind(kinds.size());
  std::vector<double> peakPerKind(kinds.size(), 0);
  for (auto _ : state) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const auto [turn, megabytes] = open(drive, screen, kinds[k]);
      perKind[k].keep(turn);
      peakPerKind[k] = std::max(peakPerKind[k], megabytes);
      longest.keep(turn);
      peak = std::max(peak, megabytes);
    }
  }
  drive.step("fail reset");
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    state.counters[kinds[k] + "_ms"] = perKind[k].ms;
    state.counters[kinds[k] + "_cpu_ms"] = perKind[k].mostCpuMs;
    state.counters[kinds[k] + "_MB"] = peakPerKind[k];
  }
  state.counters["turn_ms"] = longest.ms;
  state.counters["turn_cpu_ms"] = longest.cpuMs;
  state.counters["peak_MB"] = peak;
}

// A tab already shown is refreshed when the app comes back.
const std::vector<std::string> kRefreshed = {"background", "foreground"};

std::vector<std::string> opening(const std::string& line, bool tab = false) {
  std::vector<std::string> steps{line};
  if (tab) steps.insert(steps.end(), kRefreshed.begin(), kRefreshed.end());
  return steps;
}

#define HOSTILE_SCREEN(name, endpoint, steps)                                          \
  BENCHMARK_CAPTURE(BM_HostileTurns, name, Screen{endpoint, steps})                    \
      ->Iterations(1)                                                                  \
      ->Repetitions(1)                                                                 \
      ->Unit(benchmark::kMillisecond)                                                  \
      ->UseRealTime()

HOSTILE_SCREEN(article, "/api/news/Getnews", opening("open article 610101"));
// Its title holds markup, which the HTML kinds inflate.
HOSTILE_SCREEN(article_markup_title, "/api/news/Getnews", opening("open article 610102"));
HOSTILE_SCREEN(tip, "/api/report/getReportForMobile/of/json", opening("open tip 91042"));
HOSTILE_SCREEN(gallery, "/api/news/Getnews", opening("open gallery 610104"));
HOSTILE_SCREEN(web_page, "/web/{}", opening("open web {portal}web/ad.html"));
HOSTILE_SCREEN(rules, "/api/mobile/agreement", opening("open rules"));
HOSTILE_SCREEN(news_list, "/api/news/getindexlist", opening("open news", true));
HOSTILE_SCREEN(tips_list, "/api/report/GetReportsListForMobile/of/json", opening("open tips", true));
HOSTILE_SCREEN(topic, "/api/news/GetSubject", opening("open topic 301"));
HOSTILE_SCREEN(comments, "/api/comment/GetCommentsList/targetid/{}/of/json",
               opening("open comments 2741001 评论"));
HOSTILE_SCREEN(my_comments, "/api/comment/GetCommentsByCommentids/of/json", opening("open my-comments"));
HOSTILE_SCREEN(movie, "/media/{*}", opening("movie {portal}media/video_1.mp4"));

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
