// The export of a 60-s 640×480 movie at 30 frames a second with stereo
// sound to the small MP4, beside the ffmpeg program doing the same work:
// rotation left unapplied, the same scaler, rates, encoder settings and
// threads. Goal: the export takes at most 1.1 times the program's time.
// And the export of a 4K movie at 60 frames a second, with its counter
// "added_MB": the most memory the export added to the process, which had
// FFmpeg loaded and the movie looked at, as the compose screen has. Goal:
// at most 100 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/Mp4Transcoder.h"
#include "support/BenchMain.h"
#include "support/PeakMemory.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

struct Movie {
  TempHome home;
  std::string path = home.path() + "/movie.mov";
  bool made = false;
  Movie() {
    testmedia::Movie settings;
    settings.seconds = 60;
    made = testmedia::makeMovie(path, settings);
  }
};

const Movie& movie() {
  static Movie shared;
  return shared;
}

// A few seconds filmed as a phone films 4K: High profile with B-pictures,
// which the decoder holds back to put in order, and several references.
struct Movie4K {
  TempHome home;
  std::string path = home.path() + "/4k.mov";
  bool made = testmedia::run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              "testsrc2=size=3840x2160:rate=60:duration=4", "-f", "lavfi", "-i",
                              "sine=frequency=440:sample_rate=48000:duration=4", "-c:v", "libx264", "-preset",
                              "veryfast", "-profile:v", "high", "-bf", "2", "-refs", "3", "-b:v", "40M",
                              "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2", path});
};

const Movie4K& movie4K() {
  static Movie4K shared;
  return shared;
}

bool exported(const std::string& source, const std::string& output) {
  auto session = media::AssetExportSession::withAsset(
      media::Asset::withUrl(foundation::fileUrlWithPath(source), true), media::kExportPresetLowQuality);
  session->outputURL = foundation::fileUrlWithPath(output);
  session->outputFileType = media::kFileTypeMPEG4;
  bool done = false;
  session->exportAsynchronously([&done] { done = true; });
  foundation::RunLoop::main().runUntil([&done] { return done; }, std::chrono::minutes(5));
  return session->status() == media::ExportStatus::Completed;
}

void BM_AssetExportSession4K(benchmark::State& state) {
  const Movie4K& source = movie4K();
  if (!source.made) return state.SkipWithError("ffmpeg could not make the movie");
  double added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!media::canTranscodeToSmallMp4(foundation::fileUrlWithPath(source.path)))
      return state.SkipWithError("the movie cannot be exported");
    const double before = benchsupport::currentMegabytes();
    benchsupport::resetPeak();
    state.ResumeTiming();
    if (!exported(source.path, source.home.path() + "/4k.mp4")) return state.SkipWithError("the export failed");
    added = std::max(added, benchsupport::peakMegabytes() - before);
  }
  state.counters["added_MB"] = added;
}
// First, before the other exports leave memory behind in the allocator.
BENCHMARK(BM_AssetExportSession4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_AssetExportSession(benchmark::State& state) {
  const Movie& source = movie();
  if (!source.made) return state.SkipWithError("ffmpeg could not make the movie");
  for (auto _ : state) {
    if (!exported(source.path, source.home.path() + "/session.mp4")) return state.SkipWithError("the export failed");
  }
}
BENCHMARK(BM_AssetExportSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FfmpegCommandLine(benchmark::State& state) {
  const Movie& source = movie();
  if (!source.made) return state.SkipWithError("ffmpeg could not make the movie");
  const std::string output = source.home.path() + "/ffmpeg.mp4";
  for (auto _ : state) {
    bool ran = testmedia::run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-threads", "2", "-noautorotate",
                               "-i", source.path, "-vf", "scale=192:144", "-r", "15", "-c:v", "libx264",
                               "-profile:v", "baseline", "-preset", "veryfast", "-b:v", "128k", "-threads", "2",
                               "-c:a", "aac", "-b:a", "32k", "-ac", "1", "-ar", "22050", "-f", "mp4", output});
    if (!ran) return state.SkipWithError("ffmpeg failed");
  }
}
BENCHMARK(BM_FfmpegCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

LANXI_BENCHMARK_MAIN()
