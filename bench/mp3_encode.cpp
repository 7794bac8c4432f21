// The voice clip's conversion to MP3 (the compose screen's, on a recording
// of 8 kHz stereo PCM, the left channel encoded as mono VBR) beside the
// lame program encoding that left channel with the same settings: a minute
// of speech and an hour of it. Each conversion runs in a process of its
// own, so its time and its peak memory are paired with the program's; the
// program's time includes starting it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "publish/Mp3Conversion.h"
#include "support/BenchMain.h"
#include "support/ChildRun.h"
#include "support/TestMedia.h"

namespace {

struct Clip {
  std::string recording;  // the recorder's layout: 4096 bytes of header, then stereo frames
  std::string left;       // the left channel alone, raw
  std::string out;
};

// The clips' folder, removed at the program's end.
struct Folder {
  std::string path;
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::vector<std::string> ffmpeg() { return {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"}; }

// Chinese speech (espeak-ng) repeated for the seconds on the left, silence
// on the right, as the recorder would have taken it.
const Clip& clip(int seconds) {
  static std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-bench-XXXXXX").string();
  static const Folder folder{mkdtemp(pattern.data())};
  static std::map<int, Clip> made;
  if (auto found = made.find(seconds); found != made.end()) return found->second;
  const std::string dir = folder.path + "/" + std::to_string(seconds);
  std::filesystem::create_directories(dir);
  Clip c{dir + "/rec.pcm", dir + "/left.raw", dir + "/out.mp3"};
  const std::string speech = dir + "/speech.wav", stereo = dir + "/stereo.raw";
  testmedia::run({"espeak-ng", "-v", "zh", "-w", speech, "市民报料：今天上午，城东路口发生一起交通事故，现场有两辆车受损。"});
  auto args = ffmpeg();
  args.insert(args.end(), {"-stream_loop", "-1", "-i", speech, "-t", std::to_string(seconds), "-af",
                           "pan=stereo|c0=c0|c1=0*c0", "-ar", "8000", "-f", "s16le", stereo});
  testmedia::run(args);
  args = ffmpeg();
  args.insert(args.end(), {"-f", "s16le", "-ar", "8000", "-ac", "2", "-i", stereo, "-af", "pan=mono|c0=c0", "-f",
                           "s16le", c.left});
  testmedia::run(args);
  {
    std::ifstream in(stereo, std::ios::binary);
    std::ofstream(c.recording, std::ios::binary) << std::string(4096, '\0') << in.rdbuf();
  }
  std::filesystem::remove(stereo);
  return made.emplace(seconds, c).first->second;
}

void report(benchmark::State& state, const benchsupport::ChildRun& run, const Clip& c) {
  if (!run.ok) return state.SkipWithError("the conversion failed");
  state.SetIterationTime(run.seconds);
  state.counters["peak_mb"] = run.peakMegabytes;
  state.counters["mp3_bytes"] = static_cast<double>(std::filesystem::file_size(c.out));
}

void ToMp3(benchmark::State& state) {
  const Clip& c = clip(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    report(state, benchsupport::runInChild([] {}, [&c] {
             std::atomic<bool> cancelled{false};
             std::atomic<double> done{0};
             return convertRecordingToMp3(c.recording, c.out, cancelled, done).empty();
           }),
           c);
  }
}
BENCHMARK(ToMp3)->Arg(60)->Arg(3720)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void LameProgram(benchmark::State& state) {
  const Clip& c = clip(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    report(state,
           benchsupport::runProgram({"lame", "--quiet", "-r", "-s", "8", "--bitwidth", "16", "--signed",
                                     "--little-endian", "-m", "m", "-V", "4", c.left, c.out}),
           c);
  }
}
BENCHMARK(LameProgram)->Arg(60)->Arg(3720)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

LANXI_BENCHMARK_MAIN()
