// A page of the reader's own comments: filling and measuring 20 rows (the
// row's height for the table and the fill of a reused cell), beside the
// text measuring alone, both per row. Texts run from a few words to some
// 600 characters, as the sample reader's do, and each page's are new to
// the process, as a page's are when it comes in (measured again, a text's
// size is kept). Then a page of 20 comments of
// 100,000 right-to-left overrides each, as the portal may send them,
// measured again as each article lookup's reload of the list measures
// them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "mine/MessageTableViewCell.h"
#include "model/SrvCommentData.h"
#include "platform/graphics/Font.h"
#include "support/BenchMain.h"
#include "support/ReaderFixture.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kWidth = 375;
constexpr int kPage = 20;

// A page whose texts no page before it had.
std::vector<std::shared_ptr<SrvCommentData>> newPage() {
  static int pages = 0;
  const std::string sentence = "地铁东延段开通以后，上班的时间缩短了很多，希望早高峰的发车间隔还能再缩短一些。";
  std::vector<std::shared_ptr<SrvCommentData>> list;
  ++pages;
  for (int i = 0; i < kPage; ++i) {
    auto comment = std::make_shared<SrvCommentData>();
    comment->m_id = std::to_string(i);
    comment->commentContent = std::to_string(pages) + "." + std::to_string(i);
    for (int n = 0; n <= (i % 5) * (i % 4); ++n) comment->commentContent += sentence;
    comment->commentTime = "12-13 01:22";
    comment->userAddress = "1小时前";
    comment->articleTitle = i % 3 ? "岚州地铁2号线东延段今日开通" : "";
    list.push_back(std::move(comment));
  }
  return list;
}

void BM_MyCommentsRowsFilledAndMeasured(benchmark::State& state) {
  harness::Reader reader;
  MessageTableViewCell cell;
  for (auto _ : state) {
    state.PauseTiming();
    const auto comments = newPage();
    state.ResumeTiming();
    for (const auto& comment : comments) {
      benchmark::DoNotOptimize(MessageTableViewCell::heightFor(*comment, kWidth));
      cell.refreshView(comment);
    }
  }
  state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MyCommentsRowsFilledAndMeasured)->Unit(benchmark::kMicrosecond);

void BM_MyCommentsTextMeasuredAlone(benchmark::State& state) {
  harness::Reader reader;
  const graphics::Font font = graphics::Font::systemFont(19);
  for (auto _ : state) {
    state.PauseTiming();
    const auto comments = newPage();
    state.ResumeTiming();
    for (const auto& comment : comments) {
      benchmark::DoNotOptimize(sizeWithFontt(comment->commentContent, font, {kWidth - 65, 5000}, 0));
    }
  }
  state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MyCommentsTextMeasuredAlone)->Unit(benchmark::kMicrosecond);

void BM_MyCommentsRowsOfOverridesMeasuredAgain(benchmark::State& state) {
  harness::Reader reader;
  std::vector<std::shared_ptr<SrvCommentData>> comments;
  for (int i = 0; i < kPage; ++i) {
    auto comment = std::make_shared<SrvCommentData>();
    comment->commentContent = std::to_string(i);
    for (int n = 0; n < 100000; ++n) comment->commentContent += "\u202E";
    comment->commentContent += "岚汐";
    comments.push_back(std::move(comment));
  }
  for (const auto& comment : comments) MessageTableViewCell::heightFor(*comment, kWidth);
  for (auto _ : state) {
    for (const auto& comment : comments) benchmark::DoNotOptimize(MessageTableViewCell::heightFor(*comment, kWidth));
  }
  state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MyCommentsRowsOfOverridesMeasuredAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

LANXI_BENCHMARK_MAIN()
