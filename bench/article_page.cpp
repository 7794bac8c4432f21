// An article page of 5,000 characters with 10 pictures, styled as the
// article screen styles it, laid out and drawn whole on a phone-wide canvas.
// The pictures come from the portal simulator through the image loader
// once, before timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/web/Page.h"
#include "portal-sim/PortalSim.h"
#include "support/TempHome.h"

namespace {

constexpr int kWidth = 375;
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

// The page with its pictures in; null when the simulator or the pictures
// failed. Made once for both benchmarks.
web::Page* loadedArticle() {
  static TempHome home;  // the image loader's disk cache goes here
  static portalsim::PortalSim sim;
  static std::unique_ptr<web::Page> page = []() -> std::unique_ptr<web::Page> {
    if (sim.start() <= 0) return nullptr;
    foundation::RunLoop::main().reset();
    auto made = std::make_unique<web::Page>(articleHtml(sim.baseUrl() + "media/"),
                                            sim.baseUrl() + "web/article.html", [] {});
    made->layout(kWidth, 667);
    const bool arrived =
        foundation::RunLoop::main().runUntil([&] { return !made->isLoadingImages(); }, std::chrono::seconds(10));
    return arrived ? std::move(made) : nullptr;
  }();
  return page.get();
}

void BM_ArticlePageLayoutAndDraw(benchmark::State& state) {
  web::Page* page = loadedArticle();
  if (!page) {
    state.SkipWithError("the article or its pictures did not load");
    return;
  }
  double height = 0;
  for (auto _ : state) {
    height = page->layout(kWidth, 667).height;
    graphics::Canvas canvas({double(kWidth), height});
    page->draw(canvas, {0, 0, double(kWidth), height});
    benchmark::DoNotOptimize(canvas.takeImage());
  }
  state.counters["page_height_pt"] = height;
}
BENCHMARK(BM_ArticlePageLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_ArticlePageLayoutOnly(benchmark::State& state) {
  web::Page* page = loadedArticle();
  if (!page) {
    state.SkipWithError("the article or its pictures did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(page->layout(kWidth, 667));
}
BENCHMARK(BM_ArticlePageLayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
