// An article page of 5,000 characters with 10 pictures, styled as the
// article screen styles it, on a phone-wide page: a new page's first layout
// (parse, measure, lay out) as the page's process does it, one drawn frame
// of its first screen at @2x on the main loop (from the drawing the page's
// process wrote down, painted into the tiles a page keeps and shown from
// them), and a layout again of a page already laid out. The pictures come from the
// portal simulator through the image loader once, before timing, and new
// pages find them in its memory cache as a reader's second article would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/pageengine/PageDocument.h"
#include "platform/web/PageImages.h"
#include "platform/web/PageProcesses.h"
#include "platform/web/PageTiles.h"
#include "portal-sim/PortalSim.h"
#include "support/BenchMedians.h"
#include "support/TempHome.h"

namespace {

constexpr int kWidth = 375, kScreenHeight = 667;
constexpr double kScale = 2;
constexpr int kCharacters = 5000;
constexpr int kPictures = 10;

std::string utf8Take(const std::string& text, std::size_t characters) {
  std::size_t bytes = 0;
  for (std::size_t n = 0; n < characters && bytes < text.size(); ++n) {
    const auto lead = static_cast<unsigned char>(text[bytes]);
    bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  }
  return text.substr(0, bytes);
}

std::string articleHtml(const std::string& mediaBase) {
  const std::string sentence =
      "岚州地铁2号线东延段今日开通，沿线新增6座车站，城东片区到市中心的通勤时间将缩短约20分钟。"
      "Passengers can transfer at three stations along the new line. ";
  std::string text;
  while (text.size() < kCharacters * 3) text += sentence;
  const std::string pictures[] = {"focus_1.jpg", "focus_2.jpg", "banner.png", "adbox.jpg"};
  std::string body;
  const std::size_t perParagraph = kCharacters / kPictures;
  for (int i = 0; i < kPictures; ++i) {
    body += "<p>" + utf8Take(text.substr(i * perParagraph * 3 / 2), perParagraph) + "</p>";
    body += "<p><img src=\"" + mediaBase + pictures[i % 4] + "\"></p>";
  }
  return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Document</title><style>"
         "body,p{margin:0;padding:0}"
         "body{font:14px/1 helvetica,sans-serif;background:#ffffff}"
         ".wrap{padding:16px}"
         ".wrap .title{padding:10px 0;font-size:26px;color:#000;line-height:125%;font-weight:bolder}"
         ".wrap .sub_title{padding:10px 0;font-size:12px;color:#717171;border-bottom:1px solid #d2d2d2}"
         ".wrap .content{padding:10px 0}"
         ".wrap .content p{width:100%;color:#212121;line-height:165%;margin-bottom:25px;font-size:20px}"
         ".wrap .content p img{width:100%;margin:0 auto}"
         "</style></head><body><div class=\"wrap\"><div class=\"title\">岚州地铁2号线东延段今日开通</div>"
         "<div class=\"sub_title\">岚州日报&nbsp;&nbsp;2026-12-01&nbsp;&nbsp;12评</div>"
         "<div class=\"content\">" +
         body + "</div></div></body></html>";
}

struct Article {
  std::string html;
  std::string url;
  // The pictures, fetched once through the image loader.
  std::shared_ptr<web::PageImages> images = std::make_shared<web::PageImages>(nullptr);
};

// The article, its pictures in the image loader's memory cache; null when
// the simulator or the pictures failed, which skips the benchmark. Made
// once for every benchmark.
const Article* loadedArticle(benchmark::State& state) {
  static TempHome home;  // the image loader's disk cache goes here
  static portalsim::PortalSim sim;
  static std::unique_ptr<Article> article = []() -> std::unique_ptr<Article> {
    if (sim.start() <= 0) return nullptr;
    foundation::RunLoop::main().reset();
    auto made = std::make_unique<Article>(Article{articleHtml(sim.baseUrl() + "media/"), sim.baseUrl() + "web/article.html"});
    web::PageDocument page(made->html, made->url);
    for (const std::string& wanted : page.pictures().takeWanted()) made->images->want(wanted);
    made->images->fetchNear();
    const bool arrived = foundation::RunLoop::main().runUntil([&] { return !made->images->isLoading(); },
                                                              std::chrono::seconds(10));
    return arrived ? std::move(made) : nullptr;
  }();
  if (!article) state.SkipWithError("the article or its pictures did not load");
  return article.get();
}

// Its pictures' sizes known, as a second article's are from the loader's
// memory.
struct NewPage {
  std::shared_ptr<web::PageImages> images;
  std::unique_ptr<web::PageDocument> document;
};

std::unique_ptr<NewPage> newPage(const Article& article) {
  auto page = std::make_unique<NewPage>();
  page->images = article.images;
  page->document = std::make_unique<web::PageDocument>(article.html, article.url);
  for (const auto& [url, size] : article.images->arrivedSince(0)) page->document->pictures().arrived(url, size);
  return page;
}

void BM_ArticleFirstLayout(benchmark::State& state) {
  const Article* article = loadedArticle(state);
  if (!article) return;
  double height = 0;
  for (auto _ : state) {
    auto page = newPage(*article);
    height = page->document->layout(kWidth, kScreenHeight).height;
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["page_height_pt"] = height;
}
BENCHMARK(BM_ArticleFirstLayout)->Unit(benchmark::kMillisecond);

// The frame a reader first sees: the top of a page just laid out, drawn
// into the frame surface a display keeps between frames; "drawn_whole" is
// 1 when the frame's work held all of it, and "reckoned_work_us" the work
// it was reckoned at (see PageDrawing::kFrameWork).
void BM_ArticleFirstScreenFrame(benchmark::State& state) {
  const Article* article = loadedArticle(state);
  if (!article) return;
  const graphics::Rect screen{0, 0, double(kWidth), double(kScreenHeight)};
  graphics::Image frame;
  bool whole = true;
  double work = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = newPage(*article);
    page->document->layout(kWidth, kScreenHeight);
    const web::PageTiles::Source source{std::make_shared<const web::PageDrawing>(page->document->drawing()),
                                        [&](const std::string& url) { return page->images->image(url); }, 0};
    std::optional<web::PageTiles> tiles;
    tiles.emplace();
    state.ResumeTiming();
    graphics::Canvas canvas(screen.size, kScale, std::move(frame));
    canvas.fillRect(screen, graphics::Color::white());
    work = web::PageDrawing::kFrameWork;
    tiles->draw(canvas, screen, source, 1, work);
    frame = canvas.takeImage();
    benchmark::DoNotOptimize(frame);
    state.PauseTiming();
    whole = tiles->nextToPaint(screen).isEmpty();
    tiles.reset();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["drawn_whole"] = whole;
  state.counters["reckoned_work_us"] = web::PageDrawing::kFrameWork - work;
}
BENCHMARK(BM_ArticleFirstScreenFrame)->Unit(benchmark::kMillisecond);

void BM_ArticleRelayout(benchmark::State& state) {
  const Article* article = loadedArticle(state);
  if (!article) return;
  auto page = newPage(*article);
  page->document->layout(kWidth, kScreenHeight);
  for (auto _ : state) benchmark::DoNotOptimize(page->document->layout(kWidth, kScreenHeight));
}
BENCHMARK(BM_ArticleRelayout)->Unit(benchmark::kMillisecond);

// What a page's process writes down of a page laid out: all it draws.
void BM_ArticleDrawingWrittenDown(benchmark::State& state) {
  const Article* article = loadedArticle(state);
  if (!article) return;
  auto page = newPage(*article);
  page->document->layout(kWidth, kScreenHeight);
  for (auto _ : state) benchmark::DoNotOptimize(page->document->drawing());
}
BENCHMARK(BM_ArticleDrawingWrittenDown)->Unit(benchmark::kMillisecond);

// The same first layout as a page's process does it, from the app's asking
// to its having the drawing and the links: the page handed over, read and
// laid out there, and what it draws handed back.
void BM_ArticleFirstLayoutInItsProcess(benchmark::State& state) {
  const Article* article = loadedArticle(state);
  if (!article) return;
  const auto arrived = article->images->arrivedSince(0);
  for (auto _ : state) {
    auto process = web::PageProcesses::take();
    if (!process || !process->read(article->url, article->html) ||
        !process->layOut(kWidth, kScreenHeight, arrived)) {
      state.SkipWithError("the page's process did not answer");
      return;
    }
    state.PauseTiming();
    web::PageProcesses::giveBack(std::move(process));
    // Until it rests again, as between a reader's pages.
    while (web::PageProcesses::restingForTests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArticleFirstLayoutInItsProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  for (const auto& [name, goal] : {std::pair<std::string, double>{"BM_ArticleFirstLayout", 16},
                                   {"BM_ArticleFirstScreenFrame", 8}}) {
    const auto found = medians.find(name);
    if (found == medians.end()) continue;
    std::printf("%s: %.3g ms (median; goal under %g ms)\n", name.c_str(), found->second.realSeconds * 1e3, goal);
  }
  foundation::endThreads();
  return 0;
}
