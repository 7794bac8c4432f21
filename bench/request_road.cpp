// Round trips per second through the request road (manager, service, HTTP
// client, parsing thread, callback on the main loop) beside the same
// exchange done by a bare libcurl easy call; the ratio is the road's cost.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "api/SrvBasicMgr.h"
#include "api/SrvMsgPairing.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "portal-sim/PortalSim.h"
#include "support/BenchMedians.h"

namespace {

// Body answered for /api/bench/probe: ret_code 0 and a one-record data array, read by both
// benchmarks.
const char* const kAnswer = R"({"sys_param":{"ret_code":0},"data":[{"id":"1","title":"岚汐"}]})";

class SrvBenchProbeReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvBenchProbeReqMsg)
};

class SrvBenchProbeRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvBenchProbeRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override {
    // Only the sys_param envelope is read from the parsed JSON, and the override returns nullopt
    // in every case.
    if (auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode)) {
      readSysParamEnvelope(*json);
    }
    return std::nullopt;
  }
};

// Counts every answer the road delivers. Once a null response or a nonzero m_returnCode is seen,
// ok stays false for the rest of the run.
class Counter : public SrvResponseDelegate {
 public:
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                    const std::shared_ptr<SrvRespMsg>& resp) override {
    ++answers;
    ok = ok && resp && resp->m_returnCode == 0;
  }
  long answers = 0;
  bool ok = true;
};

// Set by main only after the simulator has started and been scripted; url() dereferences it, so no
// benchmark may run before then.
portalsim::PortalSim* sim = nullptr;
std::string url() { return sim->apiBaseUrl() + "bench/probe"; }

void BM_RequestRoad(benchmark::State& state) {
  SrvBasicMgr mgr;
  auto counter = std::make_shared<Counter>();
  for (auto _ : state) {
    auto req = std::make_shared<SrvBenchProbeReqMsg>();
    req->m_delegate = counter;
    // The count is taken before sending, so the wait below ends only on this request's answer, not
    // on an earlier one.
    const long before = counter->answers;
    mgr.sendHttpRequestWithUrl(url(), "GET", {}, req);
    // The iteration spans a whole round trip: the send, the network, the parse, and the callback
    // run on the main loop.
    foundation::RunLoop::main().runUntil([&] { return counter->answers > before; });
  }
  // The answer count must match the iterations exactly: fewer means an answer was lost, and more
  // means one was delivered twice.
  if (!counter->ok || counter->answers != static_cast<long>(state.iterations())) {
    state.SkipWithError("the road lost or spoiled an answer");
  }
  state.counters["round_trips"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Write callback for libcurl: it appends size × count bytes to the std::string given as
// CURLOPT_WRITEDATA. Returning the full count tells libcurl all of it was taken.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

void BM_BareCurl(benchmark::State& state) {
  // One easy handle is reused for every iteration, as libcurl lets a reused handle keep its
  // connection.
  CURL* easy = curl_easy_init();
  std::string body;
  const std::string target = url();
  curl_easy_setopt(easy, CURLOPT_URL, target.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    // Cleared so each parse sees only this round trip's body.
    body.clear();
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("the bare call failed");
    // The bare side also parses the body, so the ratio compares like with like.
    benchmark::DoNotOptimize(foundation::parseJsonContainer(body));
  }
  curl_easy_cleanup(easy);
  state.counters["round_trips"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Wall time, since the road's work runs on other threads and waits on the network, which the main
// thread's CPU time would miss.
BENCHMARK(BM_RequestRoad)->UseRealTime();
BENCHMARK(BM_BareCurl)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  foundation::changeSettingIfUnset("LANXI_LOG", "0");
  // Bound before anything posts to the main loop; BM_RequestRoad's callbacks and runUntil rely on
  // it.
  foundation::RunLoop::main().bindToCurrentThread();
  registerResponseClass("SrvBenchProbeRespMsg",
                        [] { return std::make_shared<SrvBenchProbeRespMsg>(); });
  portalsim::PortalSim portal;
  // A start result of zero or below ends the program before any benchmark runs.
  if (portal.start() <= 0) return 1;
  portalsim::ScriptedAnswer answer;
  answer.body = kAnswer;
  portal.script("/api/bench/probe", answer);
  sim = &portal;

  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "road overhead (road / bare libcurl per round trip)",
                           "BM_RequestRoad", "BM_BareCurl");
  // Worker threads are ended only after all benchmarks and ratios are done.
  foundation::endThreads();
  return 0;
}
