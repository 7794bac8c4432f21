// The article screen from the detail answer to its first drawn page, for
// the simulator's article of 5,000 characters with 10 pictures; beside it
// the web view drawing the same page's HTML bare, so the difference is what
// the screen adds (cleaning, sanitising, the pager and the comment page),
// and the drawing alone of the screen's first page once it is laid out.
// The answer is read once and handed to each new screen; the pictures are
// in the image loader's caches before timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "model/SrvNewsData.h"
#include "news/ArticleHtml.h"
#include "news/NewsDetailViewController.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "portal-sim/SimControl.h"
#include "support/BenchMedians.h"
#include "support/ReaderFixture.h"

namespace {

constexpr const char* kLongArticle = "610108";

std::shared_ptr<NewsDetailViewController> openedScreen(harness::Reader& reader,
                                                       const std::shared_ptr<ui::NavigationController>& nav) {
  auto record = std::make_shared<SrvNewsData>();
  record->m_id = kLongArticle;
  auto screen = std::make_shared<NewsDetailViewController>();
  screen->setData(record);
  nav->pushViewController(screen, false);
  reader.harness().advance(0);
  return screen;
}

// The detail answer as the facade hands it over, taken once from the
// simulator (as the hostile kind, when one is named).
std::shared_ptr<SrvGetNewsDetailRespMsg> answer(harness::Reader& reader,
                                                const std::shared_ptr<ui::NavigationController>& nav,
                                                const char* kind = nullptr) {
  if (kind) reader.sim().script("/api/news/Getnews", *portalsim::failureAnswer({.kind = kind}));
  auto screen = openedScreen(reader, nav);
  reader.harness().runUntil([&] { return screen->mainWebView() && !screen->mainWebView()->isLoading(); });
  reader.harness().runUntil([] { return false; }, 2);  // the pictures into the caches
  auto resp = std::make_shared<SrvGetNewsDetailRespMsg>();
  resp->m_returnCode = 0;
  resp->detailData = std::make_shared<SrvNewsData>(*screen->data());
  nav->popViewControllerAnimated(false);
  reader.sim().clearScripts();
  return resp;
}

// From the answer handed to the screen to its first drawn page: the
// article of the simulator, or one of a hostile kind.
void answerToFirstPage(benchmark::State& state, const char* kind) {
  // A page's plain reading waits for a second of the app's clock.
  harness::Reader reader(harness::kScreen375x667,
                         kind ? harness::AppHarness::Clock::real : harness::AppHarness::Clock::manual);
  auto nav = reader.harness().start(std::make_shared<BaseViewController>());
  const auto resp = answer(reader, nav, kind);
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = openedScreen(reader, nav);
    const auto req = screen->newsDetailReqMsg();
    auto copy = std::make_shared<SrvGetNewsDetailRespMsg>();
    copy->m_returnCode = 0;
    copy->detailData = std::make_shared<SrvNewsData>(*resp->detailData);
    state.ResumeTiming();
    screen->callUIDataCallBackWithReqMsg(req, copy);
    reader.harness().runUntil([&] { return !screen->mainWebView()->isLoading(); });
    benchmark::DoNotOptimize(ui::capture(*screen->mainWebView(), 2));
    state.PauseTiming();
    nav->popViewControllerAnimated(false);
    reader.harness().advance(0);
    state.ResumeTiming();
  }
}

void BM_ArticleScreenAnswerToFirstPage(benchmark::State& state) { answerToFirstPage(state, nullptr); }
BENCHMARK(BM_ArticleScreenAnswerToFirstPage)->Unit(benchmark::kMillisecond);

// Nearly eight megabytes of prose in the article: its text shows read
// plainly, its page engine past its budget.
void BM_ArticleScreenMegatextToFirstText(benchmark::State& state) { answerToFirstPage(state, "megatext"); }
BENCHMARK(BM_ArticleScreenMegatextToFirstText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ArticleHtmlDrawnBare(benchmark::State& state) {
  harness::Reader reader;
  auto nav = reader.harness().start(std::make_shared<BaseViewController>());
  const auto article = answer(reader, nav)->detailData;
  const std::string html = articleHtml({article->title, article->source, article->create_time, article->content,
                                        article->html, 0},
                                       20, 375);
  for (auto _ : state) {
    auto page = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 667 - 109});
    reader.harness().window()->addSubview(page);
    page->loadHTMLString(html, "");
    reader.harness().runUntil([&] { return !page->isLoading(); });
    benchmark::DoNotOptimize(ui::capture(*page, 2));
    state.PauseTiming();
    page->removeFromSuperview();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArticleHtmlDrawnBare)->Unit(benchmark::kMillisecond);

void BM_ArticleFirstPageDrawnAlone(benchmark::State& state) {
  harness::Reader reader;
  auto nav = reader.harness().start(std::make_shared<BaseViewController>());
  const auto resp = answer(reader, nav);
  auto screen = openedScreen(reader, nav);
  screen->callUIDataCallBackWithReqMsg(screen->newsDetailReqMsg(), resp);
  reader.harness().runUntil([&] { return !screen->mainWebView()->isLoading(); });
  for (auto _ : state) benchmark::DoNotOptimize(ui::capture(*screen->mainWebView(), 2));
}
BENCHMARK(BM_ArticleFirstPageDrawnAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "article: answer to first drawn page / its drawing alone",
                           "BM_ArticleScreenAnswerToFirstPage", "BM_ArticleFirstPageDrawnAlone");
  benchsupport::printRatio(medians, "article: answer to first drawn page / the same HTML drawn bare",
                           "BM_ArticleScreenAnswerToFirstPage", "BM_ArticleHtmlDrawnBare");
  foundation::endThreads();
  return 0;
}
