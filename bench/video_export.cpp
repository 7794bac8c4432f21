// The export of a 60-s 640×480 movie at 30 frames a second with stereo
// sound to the small MP4, beside the ffmpeg program doing the same work:
// rotation left unapplied, the same scaler, rates, encoder settings and
// threads. Goal: the export takes at most 1.1 times the program's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetExportSession.h"
#include "support/BenchMain.h"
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

void BM_AssetExportSession(benchmark::State& state) {
  const Movie& source = movie();
  if (!source.made) return state.SkipWithError("ffmpeg could not make the movie");
  auto& loop = foundation::RunLoop::main();
  const std::string output = source.home.path() + "/session.mp4";
  for (auto _ : state) {
    auto session = media::AssetExportSession::withAsset(
        media::Asset::withUrl(foundation::fileUrlWithPath(source.path), true), media::kExportPresetLowQuality);
    session->outputURL = foundation::fileUrlWithPath(output);
    session->outputFileType = media::kFileTypeMPEG4;
    bool done = false;
    session->exportAsynchronously([&done] { done = true; });
    loop.runUntil([&done] { return done; }, std::chrono::minutes(5));
    if (session->status() != media::ExportStatus::Completed) return state.SkipWithError("the export failed");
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
