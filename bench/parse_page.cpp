// Parse-and-fill of one 20-item news page and one 20-item tip page, each
// beside the bare cost of nlohmann parsing the same text: the ratio is what
// the response messages add (envelope, cuts, records).
#include <benchmark/benchmark.h>

#include <string>

#include "api/SrvGetDisclosesListRespMsg.h"
#include "api/SrvGetNewsListRespMsg.h"
#include "platform/foundation/Json.h"
#include "support/BenchMain.h"

namespace {

using foundation::Json;

// Both page builders put exactly this many entries under "list", and each fill benchmark marks its
// run as failed when the response's m_data size differs from it.
constexpr int kPageSize = 20;

// Wraps the given object under "data" beside a "sys_param" whose ret_code is 0, then dumps the
// whole thing to one string that the benchmarks parse.
std::string envelope(const Json& data) { return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump(); }

std::string newsPage() {
  Json list = Json::array();
  for (int i = 0; i < kPageSize; ++i) {
    // Some entries differ on purpose: "id" is non-empty and "type" is 1 only when i % 7 == 0 (i =
    // 0, 7, 14, giving ids "300", "307", "314"); every other entry has an empty id and type 0.
    Json entry = {{"id", i % 7 == 0 ? std::to_string(300 + i) : ""},
                  {"news_id", std::to_string(610000 + i)},
                  {"title", "岚州地铁2号线东延段今日开通 沿线新增6座车站 第" + std::to_string(i) + "条"},
                  {"desc", "地铁2号线东延段全长9.6公里，设车站6座，开通后城东片区到市中心的通勤时间将缩短约20分钟。"},
                  {"type", i % 7 == 0 ? 1 : 0},
                  {"style", i % 5 == 0 ? 1 : 0},
                  {"targetid", std::to_string(2741000 + i)},
                  {"comment_num", std::to_string(i * 3)},
                  {"list_pic", "http://127.0.0.1:8080/media/list_" + std::to_string(i) + ".jpg"},
                  {"media_count", i % 5 == 0 ? 6 : 0}};
    // Only every fifth entry (i = 0, 5, 10, 15) gets three slide_pics, matching its style 1 and
    // media_count 6; the other entries carry no slide_pics key at all.
    if (i % 5 == 0) entry["slide_pics"] = {"http://127.0.0.1:8080/media/a.jpg", "http://127.0.0.1:8080/media/b.jpg",
                                           "http://127.0.0.1:8080/media/c.jpg"};
    list.push_back(entry);
  }
  Json focus = Json::array();
  for (int i = 0; i < 4; ++i) {
    // Four focus entries, whose "style" is the string "0", while the list entries give style as an
    // integer.
    focus.push_back({{"news_id", std::to_string(610100 + i)}, {"title", "头条新闻标题"}, {"type", 0}, {"style", "0"},
                     {"targetid", std::to_string(2742000 + i)}, {"comment_num", "8"},
                     {"focus_pic", "http://127.0.0.1:8080/media/focus_" + std::to_string(i) + ".jpg"}});
  }
  // The news page keeps its focus entries under "focus_list"; the tip page uses "focus".
  return envelope({{"focus_list", focus}, {"list", list}});
}

std::string tipPage() {
  Json list = Json::array();
  for (int i = 0; i < kPageSize; ++i) {
    // Report_type alternates between "2" and "1", and isaudio is set only when i % 4 == 0. The
    // summary keeps its leading spaces and trailing tab, and video is always an empty array.
    list.push_back({{"report_id", std::to_string(91000 + i)},
                    {"title", "滨江路与学院路口红绿灯坏了两天没人修"},
                    {"summary", "  滨江路与学院路交叉口的红绿灯从前天晚上开始一直黄灯闪烁，早晚高峰车辆和行人都抢着过\t"},
                    {"report_type", i % 2 == 0 ? "2" : "1"},
                    {"img_url", {"http://127.0.0.1:8080/media/tip_1.jpg", "http://127.0.0.1:8080/media/tip_2.jpg"}},
                    {"isaudio", i % 4 == 0 ? "http://127.0.0.1:8080/media/clip.mp3" : ""},
                    {"video", Json::array()},
                    {"description", "http://127.0.0.1:8080/media/tip_1.jpg"},
                    {"targetid", std::to_string(2745000 + i)},
                    {"targetid_num", std::to_string(i)},
                    {"flag", "1"}});
  }
  Json focus = Json::array();
  for (int i = 0; i < 3; ++i) {
    focus.push_back({{"report_id", std::to_string(91100 + i)}, {"title", "头条报料"}, {"content", "内容"},
                     {"image", {"http://127.0.0.1:8080/media/tip_3.jpg"}}, {"audio", Json::array()},
                     {"video", Json::array()}, {"targetid", "2745100"}, {"targetid_num", "4"},
                     {"description", "http://127.0.0.1:8080/media/tip_3.jpg"}, {"flag", "0"}, {"report_type", "2"}});
  }
  return envelope({{"focus", focus}, {"list", list}});
}

// The text is built once, outside the loop, so only Json::parse is timed; this is the baseline for
// the fill benchmark below.
void BM_JsonParseOnly_NewsPage(benchmark::State& state) {
  const std::string text = newsPage();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}

void BM_ParseAndFill_NewsPage(benchmark::State& state) {
  const std::string text = newsPage();
  for (auto _ : state) {
    // A fresh response each iteration, so every fill starts from an empty m_data.
    SrvGetNewsListRespMsg resp;
    resp.parseJsonWithJsonString(text, 200, SrvRespMsg::kNoFailure);
    // Guards the timing: a fill that dropped records would look cheaper than a full one.
    if (resp.m_data.size() != kPageSize) state.SkipWithError("page not filled");
    // Keeps the filled records observable, so the fill cannot be discarded as unused.
    benchmark::DoNotOptimize(resp.m_data.data());
  }
}

void BM_JsonParseOnly_TipPage(benchmark::State& state) {
  const std::string text = tipPage();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}

void BM_ParseAndFill_TipPage(benchmark::State& state) {
  const std::string text = tipPage();
  for (auto _ : state) {
    SrvGetDisclosesListRespMsg resp;
    resp.parseJsonWithJsonString(text, 200, SrvRespMsg::kNoFailure);
    if (resp.m_data.size() != kPageSize) state.SkipWithError("page not filled");
    benchmark::DoNotOptimize(resp.m_data.data());
  }
}

}  // namespace

BENCHMARK(BM_JsonParseOnly_NewsPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndFill_NewsPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParseOnly_TipPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndFill_TipPage)->Unit(benchmark::kMicrosecond);

LANXI_BENCHMARK_MAIN()
