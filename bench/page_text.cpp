// A web page's text made from its bytes, as the web view gets it, for a
// page of 1 MB (Chinese prose in paragraphs with links). Each of valid
// UTF-8 (declared, and not: then the page's first 1,024 bytes are searched
// for a meta) and of GBK is read by the page rule (decodePageText) beside
// the answer rule's text of the same bytes (decodeAnswerText) and one copy
// of it: what a page cost when the client made its text as for any answer
// and the page copied it. The ratios are what the page rule costs beside
// that; for valid UTF-8 it takes the one check and the one copy the other
// took twice. Bytes of which none decode show what a page of them costs,
// with a U+FFFD each: 1 MB of 0xFF with no charset (GB 18030, a converter
// call a byte) and declared UTF-8.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/foundation/ProcessEnd.h"
#include "platform/net/TextDecoding.h"
#include "support/BenchMedians.h"
#include "support/TestText.h"

namespace {

constexpr std::size_t kPageBytes = 1 << 20;

std::string utf8Page() {
  std::string page = "<!DOCTYPE html><html><head><title>岚汐报事</title></head><body>";
  while (page.size() < kPageBytes) {
    page +=
        "<p>岚州地铁2号线东延段今日开通，沿线新增6座车站，城东片区到市中心的通勤时间将缩短约20分钟。"
        "<a href=\"/web/news/610001.html\">详情</a></p>\n";
  }
  return page + "</body></html>";
}

net::Bytes bytesOf(std::string_view text) { return net::Bytes(text.begin(), text.end()); }

void pageText(benchmark::State& state, const net::Bytes& body, const char* contentType) {
  for (auto _ : state) benchmark::DoNotOptimize(net::decodePageText(body, contentType, ""));
}

void answerTextAndCopy(benchmark::State& state, const net::Bytes& body, const char* contentType) {
  for (auto _ : state) {
    const std::string text = net::decodeAnswerText(body, contentType, "");
    benchmark::DoNotOptimize(std::string(text));
  }
}

const net::Bytes& utf8() {
  static const net::Bytes body = bytesOf(utf8Page());
  return body;
}

const net::Bytes& gbk() {
  static const net::Bytes body = bytesOf(testtext::inGbk(utf8Page()));
  return body;
}

const net::Bytes& undecodable() {
  static const net::Bytes body(kPageBytes, 0xFF);
  return body;
}

void BM_PageText_Utf8(benchmark::State& state) { pageText(state, utf8(), "text/html; charset=utf-8"); }
void BM_AnswerTextAndCopy_Utf8(benchmark::State& state) {
  answerTextAndCopy(state, utf8(), "text/html; charset=utf-8");
}
void BM_PageText_Utf8Undeclared(benchmark::State& state) { pageText(state, utf8(), "text/html"); }
void BM_AnswerTextAndCopy_Utf8Undeclared(benchmark::State& state) { answerTextAndCopy(state, utf8(), "text/html"); }
void BM_PageText_Gbk(benchmark::State& state) { pageText(state, gbk(), "text/html; charset=gbk"); }
void BM_AnswerTextAndCopy_Gbk(benchmark::State& state) { answerTextAndCopy(state, gbk(), "text/html; charset=gbk"); }
void BM_PageText_UndecodableGb18030(benchmark::State& state) { pageText(state, undecodable(), "text/html"); }
void BM_PageText_UndecodableUtf8(benchmark::State& state) {
  pageText(state, undecodable(), "text/html; charset=utf-8");
}

}  // namespace

BENCHMARK(BM_PageText_Utf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerTextAndCopy_Utf8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageText_Utf8Undeclared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerTextAndCopy_Utf8Undeclared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageText_Gbk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerTextAndCopy_Gbk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageText_UndecodableGb18030)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageText_UndecodableUtf8)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "valid UTF-8, declared (page rule / answer rule and a copy)", "BM_PageText_Utf8",
                           "BM_AnswerTextAndCopy_Utf8");
  benchsupport::printRatio(medians, "valid UTF-8, undeclared (page rule / answer rule and a copy)",
                           "BM_PageText_Utf8Undeclared", "BM_AnswerTextAndCopy_Utf8Undeclared");
  benchsupport::printRatio(medians, "GBK (page rule / answer rule and a copy)", "BM_PageText_Gbk",
                           "BM_AnswerTextAndCopy_Gbk");
  foundation::endThreads();
  return 0;
}
