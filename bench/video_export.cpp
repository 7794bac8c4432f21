// The export of a movie to the small MP4, beside the ffmpeg program doing
// the same work (rotation left unapplied, the same scaler, rates, encoder
// settings and threads), each in a process of its own, so that time and
// peak memory are paired: a minute of 640×480 at 30 frames a second, ten
// minutes of it, and 8 s of 4K at 60 frames a second filmed as a phone
// films it (High profile with B-pictures, which the decoder holds back to
// put in order, and several references), all with stereo sound. Goals: the
// export takes at most 1.1 times the program's time, and adds at most
// 100 MB to a process that has FFmpeg loaded and the movie looked at, as
// the compose screen has, whatever the movie.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/FileUrl.h"
#include "platform/media/Mp4Transcoder.h"
#include "support/BenchMain.h"
#include "support/ChildRun.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

struct Movie {
  std::string path;
  bool made = false;
};

// The movies, made on first use: 0 a minute, 1 ten minutes, 2 the 4K one.
const Movie& movie(int which) {
  static TempHome home;
  static std::vector<Movie> movies(3);
  Movie& m = movies.at(static_cast<std::size_t>(which));
  if (m.made) return m;
  m.path = home.path() + "/movie" + std::to_string(which) + ".mov";
  if (which == 2) {
    m.made = testmedia::run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             "testsrc2=size=3840x2160:rate=60:duration=8", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=48000:duration=8", "-c:v", "libx264", "-preset",
                             "veryfast", "-profile:v", "high", "-bf", "2", "-refs", "3", "-b:v", "40M", "-pix_fmt",
                             "yuv420p", "-c:a", "aac", "-ac", "2", m.path});
    return m;
  }
  testmedia::Movie settings;
  settings.seconds = which == 1 ? 600 : 60;
  m.made = testmedia::makeMovie(m.path, settings);
  return m;
}

void report(benchmark::State& state, const benchsupport::ChildRun& run) {
  if (!run.ok) return state.SkipWithError("the export failed");
  state.SetIterationTime(run.seconds);
  state.counters["peak_mb"] = run.peakMegabytes;
}

void AssetExport(benchmark::State& state) {
  const Movie& source = movie(static_cast<int>(state.range(0)));
  if (!source.made) return state.SkipWithError("ffmpeg could not make the movie");
  const std::string output = source.path + ".export.mp4";
  for (auto _ : state) {
    report(state, benchsupport::runInChild(
                      [&] { media::canTranscodeToSmallMp4(foundation::fileUrlWithPath(source.path)); },
                      [&] {
             std::atomic<bool> cancelled{false};
             std::atomic<double> done{0};
             std::string reason;
             return media::transcodeToSmallMp4(foundation::fileUrlWithPath(source.path), output, cancelled, done, reason) ==
                    media::TranscodeOutcome::Finished;
           }));
  }
}
BENCHMARK(AssetExport)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void FfmpegProgram(benchmark::State& state) {
  const Movie& source = movie(static_cast<int>(state.range(0)));
  if (!source.made) return state.SkipWithError("ffmpeg could not make the movie");
  const std::string output = source.path + ".ffmpeg.mp4";
  for (auto _ : state) {
    report(state, benchsupport::runProgram({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-threads", "2",
                                            "-noautorotate", "-i", source.path, "-vf", "scale=192:144", "-r", "15",
                                            "-c:v", "libx264", "-profile:v", "baseline", "-preset", "veryfast",
                                            "-b:v", "128k", "-threads", "2", "-c:a", "aac", "-b:a", "32k", "-ac",
                                            "1", "-ar", "22050", "-f", "mp4", output}));
  }
}
BENCHMARK(FfmpegProgram)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

LANXI_BENCHMARK_MAIN()
