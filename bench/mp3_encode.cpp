// The voice clip's conversion to MP3 (AudioUtility toMp3 on a 60-s recording
// of 8 kHz stereo PCM, the left channel encoded as mono VBR) beside the lame
// program encoding that left channel with the same settings. Both read and
// write files; the program's time includes starting its process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "publish/AudioUtility.h"
#include "support/BenchMain.h"
#include "support/TestMedia.h"

namespace {

struct Clip {
  std::string recording;  // the recorder's layout: 4096 bytes of header, then stereo frames
  std::string left;       // the left channel alone, raw
  std::string out;
};

// The clip's files' folder, removed at the program's end.
struct Folder {
  std::string path;
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::vector<std::string> ffmpeg() { return {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"}; }

// Chinese speech (espeak-ng) repeated for a minute on the left, silence on
// the right, as the recorder would have taken it.
const Clip& clip() {
  static std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-bench-XXXXXX").string();
  static const Folder folder{mkdtemp(pattern.data())};
  static const Clip made = [] {
    const std::string& dir = folder.path;
    Clip c{dir + "/rec.pcm", dir + "/left.raw", dir + "/out.mp3"};
    const std::string speech = dir + "/speech.wav", stereo = dir + "/stereo.raw";
    testmedia::run({"espeak-ng", "-v", "zh", "-w", speech, "市民报料：今天上午，城东路口发生一起交通事故，现场有两辆车受损。"});
    auto args = ffmpeg();
    args.insert(args.end(), {"-stream_loop", "-1", "-i", speech, "-t", "60", "-af", "pan=stereo|c0=c0|c1=0*c0", "-ar",
                             "8000", "-f", "s16le", stereo});
    testmedia::run(args);
    args = ffmpeg();
    args.insert(args.end(), {"-f", "s16le", "-ar", "8000", "-ac", "2", "-i", stereo, "-af", "pan=mono|c0=c0", "-f",
                             "s16le", c.left});
    testmedia::run(args);
    std::ifstream in(stereo, std::ios::binary);
    std::ofstream(c.recording, std::ios::binary) << std::string(4096, '\0') << in.rdbuf();
    return c;
  }();
  return made;
}

void ToMp3Minute(benchmark::State& state) {
  const Clip& c = clip();
  for (auto _ : state) {
    auto utility = std::make_shared<AudioUtility>();
    utility->setPcmFilePathStr(c.recording);
    utility->setMp3FilePathStr(c.out);
    utility->toMp3();
  }
  state.counters["mp3_bytes"] = static_cast<double>(std::filesystem::file_size(c.out));
}
BENCHMARK(ToMp3Minute)->Unit(benchmark::kMillisecond)->UseRealTime();

void LameProgramMinute(benchmark::State& state) {
  const Clip& c = clip();
  for (auto _ : state) {
    if (!testmedia::run({"lame", "--quiet", "-r", "-s", "8", "--bitwidth", "16", "--signed", "--little-endian", "-m",
                         "m", "-V", "4", c.left, c.out})) {
      state.SkipWithError("the lame program failed");
    }
  }
  state.counters["mp3_bytes"] = static_cast<double>(std::filesystem::file_size(c.out));
}
BENCHMARK(LameProgramMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

LANXI_BENCHMARK_MAIN()
