#include "support/TestMedia.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>

extern char** environ;

namespace testmedia {

bool run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The programs' chatter would bury the test output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {
std::vector<std::string> ffmpeg() { return {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"}; }
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
}  // namespace

bool makeMovie(const std::string& path, const Movie& m) {
  auto args = ffmpeg();
  const std::string size = std::to_string(m.width) + "x" + std::to_string(m.height);
  const std::string timing = ":rate=" + std::to_string(m.fps) + ":duration=" + num(m.seconds);
  std::string picture = "testsrc2=size=" + size + timing;
  if (m.redTopBlueBottom) {
    const std::string half = std::to_string(m.width) + "x" + std::to_string(m.height / 2);
    picture = "color=red:size=" + half + timing + "[a];color=blue:size=" + half + timing + "[b];[a][b]vstack";
  }
  args.insert(args.end(), {"-f", "lavfi", "-i", picture});
  if (m.audioChannels > 0) {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + num(m.seconds),
                             "-ac", std::to_string(m.audioChannels), "-c:a", "aac"});
  }
  args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
  const std::string format = m.container;
  if (m.rotation == 0) {
    args.insert(args.end(), {"-f", format, path});
    return run(args);
  }
  // ffmpeg drops a rotation given while encoding; a second pass copies the
  // streams and adds it. Its muxer reads the "rotate" tag anticlockwise.
  const std::string plain = path + ".plain." + format;
  args.insert(args.end(), {"-f", format, plain});
  auto remux = ffmpeg();
  remux.insert(remux.end(), {"-i", plain, "-c", "copy", "-metadata:s:v:0",
                             "rotate=" + std::to_string((360 - m.rotation) % 360), "-f", format, path});
  bool made = run(args) && run(remux);
  std::remove(plain.c_str());
  return made;
}

bool makeTone(const std::string& path, double seconds, int rate, int channels, double frequency) {
  auto args = ffmpeg();
  std::string sine = "sine=frequency=" + num(frequency) + ":sample_rate=" + std::to_string(rate) +
                     ":duration=" + num(seconds);
  args.insert(args.end(), {"-f", "lavfi", "-i", sine});
  if (channels == 2) args.insert(args.end(), {"-af", "pan=stereo|c0=c0|c1=0*c0"});
  args.insert(args.end(), {"-ac", std::to_string(channels), "-ar", std::to_string(rate), "-c:a", "pcm_s16le", path});
  return run(args);
}

bool makeAudio(const std::string& path, double seconds, const std::vector<std::string>& codecArgs) {
  auto args = ffmpeg();
  args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + num(seconds)});
  args.insert(args.end(), codecArgs.begin(), codecArgs.end());
  args.push_back(path);
  return run(args);
}

bool makePicture(const std::string& path, int width, int height) {
  auto args = ffmpeg();
  args.insert(args.end(), {"-f", "lavfi", "-i",
                           "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=1",
                           "-frames:v", "1", path});
  return run(args);
}

bool makeNoisyPhoto(const std::string& path, int width, int height, int seed) {
  auto args = ffmpeg();
  args.insert(args.end(), {"-f", "lavfi", "-i",
                           "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=1",
                           "-vf", "noise=alls=40:allf=t+u:all_seed=" + std::to_string(seed), "-frames:v", "1",
                           "-q:v", "3", path});
  return run(args);
}

std::string withExifOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
  auto number = [bigEndian](std::uint32_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (bigEndian ? width - 1 - i : i);
      bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
  };
  std::string tiff = bigEndian ? "MM" : "II";
  tiff += number(42, 2) + number(8, 4);
  // One entry: the orientation tag, a SHORT, one value; then no next directory.
  tiff += number(1, 2) + number(0x0112, 2) + number(3, 2) + number(1, 4) + number(orientation, 2) + number(0, 2);
  tiff += number(0, 4);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = payload.size() + 2;
  std::string segment = "\xFF\xE1";
  segment.push_back(static_cast<char>(length >> 8));
  segment.push_back(static_cast<char>(length & 0xFF));
  if (jpeg.size() < 2) return jpeg;
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

}  // namespace testmedia

namespace testmedia {

bool makeRedThenBlueMovie(const std::string& path, double secondsEach, int fps, int width, int height) {
  auto args = ffmpeg();
  const std::string part = ":size=" + std::to_string(width) + "x" + std::to_string(height) +
                           ":rate=" + std::to_string(fps) + ":duration=" + num(secondsEach);
  args.insert(args.end(), {"-f", "lavfi", "-i", "color=red" + part + "[a];color=blue" + part + "[b];[a][b]concat=n=2:v=1:a=0",
                           "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
  return run(args);
}

}  // namespace testmedia
