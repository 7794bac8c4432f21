// The tip detail screen from its detail answer to its first drawn frame
// (375×667 @2x), for a long tip: 5,000 characters in paragraphs, three
// pictures already in the memory cache, two voice clips and five
// follow-ups. Timed: the answer's parse, the page's building, the layout
// pass and the frame. To be read beside article_page's 5,000-character
// article page.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "api/SrvGetDiscloseDetailReqMsg.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewFinder.h"
#include "platform/ui/Window.h"
#include "shell/BaseViewController.h"
#include "support/BenchMain.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"

namespace {

using foundation::Json;

constexpr int kCharacters = 5000;
constexpr int kParagraphs = 12;
constexpr int kFollowUps = 5;

std::string longText() {
  const std::string sentence =
      "城东片区雨后积水严重，多个小区门口的排水沟被落叶堵住，居民出行十分不便，希望有关部门尽快疏通。";
  const std::size_t perParagraph = kCharacters / kParagraphs;
  std::string text;
  for (int p = 0; p < kParagraphs; ++p) {
    std::size_t characters = 0;
    for (std::size_t at = 0; characters < perParagraph; ++characters) {
      const auto lead = static_cast<unsigned char>(sentence[at]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      text += sentence.substr(at, length);
      at = (at + length) % sentence.size();
    }
    text += "\r\n\r\n";
  }
  return text;
}

std::string answerText(harness::Reader& reader) {
  Json follow = Json::object();
  for (int i = 0; i < kFollowUps; ++i) {
    follow[std::to_string(7200 + i)] = {
        {"admin_name", "编辑 小汐"},
        {"create_time", "2026-12-0" + std::to_string(i + 1) + " 10:00"},
        {"content", "您好，&nbsp;您的报料已转交相关部门，&nbsp;我们会继续跟进处理进展。"}};
  }
  const Json data{
      {"report_id", "96001"},
      {"title", "城东片区雨后积水严重 多个小区出行不便"},
      {"content", longText()},
      {"create_time", "2026-12-13 08:00"},
      {"informant_name", "城东居民"},
      {"targetid_num", "12"},
      {"targetid", "2796001"},
      {"status", "2"},
      {"flag", "1"},
      {"vote", "0"},
      {"image", {reader.url("media/tip_1.jpg"), reader.url("media/tip_2.jpg"), reader.url("media/tip_3.jpg")}},
      {"audio", {reader.url("media/voice_2.mp3"), reader.url("media/voice_3.mp3")}},
      {"video", Json::array()},
      {"follow", follow}};
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
}

void BM_TipDetailAnswerToFirstFrame(benchmark::State& state) {
  harness::Reader reader;
  auto& h = reader.harness();
  const std::string text = answerText(reader);
  // The screen's own fetch fails (its reload button is taken away, its
  // loading overlay shown again as while a fetch is out): the benchmark
  // hands the answer over.
  portalsim::ScriptedAnswer failure;
  failure.status = 500;
  reader.sim().script("/api/report/getReportForMobile/of/json", failure);
  auto nav = h.start(std::make_shared<BaseViewController>());
  const auto open = [&] {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = "96001";
    auto detail = openTip(tip, TipSource::TipsList);
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail, false);
    const auto reload = [&] {
      return ui::ViewFinder(false).first(
          [](const ui::View& v) {
            auto button = dynamic_cast<const ui::Button*>(&v);
            return button && button->currentTitle() == "重新加载";
          },
          detail->view().get());
    };
    h.runUntil([&] { return reload() != nullptr; });
    reload()->removeFromSuperview();
    detail->showLoading();
    h.advance(1);
    return detail;
  };
  const auto answer = [&](DisCloseDetailViewController& detail) {
    auto resp = std::make_shared<SrvGetDiscloseDetailRespMsg>();
    resp->parseJsonWithJsonString(text, 200, SrvRespMsg::kNoFailure);
    detail.callUIDataCallBackWithReqMsg(std::make_shared<SrvGetDiscloseDetailReqMsg>(), resp);
    ui::Application::shared().layoutIfNeeded();
    return ui::capture(*h.window(), 2);
  };
  // Once before timing, so that the pictures are in the memory cache.
  {
    auto detail = open();
    answer(*detail);
    // The pictures in the text lie on the tip page itself.
    const auto loading = [](const ui::View& v) {
      auto picture = dynamic_cast<const ui::ImageView*>(&v);
      return picture && v.superview()->tag() == DisCloseDetailViewController::kPageTag &&
             ui::ImageLoader::shared().isLoading(*picture);
    };
    h.runUntil([&] { return !ui::ViewFinder(false).first(loading, detail->view().get()); });
    nav->popViewControllerAnimated(false);
  }
  double pageHeight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto detail = open();
    state.ResumeTiming();
    benchmark::DoNotOptimize(answer(*detail));
    state.PauseTiming();
    const auto page = ui::ViewFinder(false).byTag(DisCloseDetailViewController::kPageTag, detail->view().get());
    pageHeight = std::static_pointer_cast<ui::ScrollView>(page)->contentSize().height;
    nav->popViewControllerAnimated(false);
    detail.reset();
    h.runUntil([] { return false; }, 0.02);
    state.ResumeTiming();
  }
  state.counters["page_height_pt"] = pageHeight;
}
BENCHMARK(BM_TipDetailAnswerToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

LANXI_BENCHMARK_MAIN()
