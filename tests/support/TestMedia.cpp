/*
 * Makes media files for tests by running ffmpeg and similar programs as child processes, and keeps
 * each result in a cache folder named from the build's LANXI_TEST_MEDIA_DIR. make names a cache
 * entry by the SHA-256 of its recipe: the path's extension, each run's arguments and each
 * program's file on disk. When the entry is missing, make takes an exclusive file lock, checks
 * again, and has makeEntry run the recipe under temporary names, rename the result into place, and
 * then copy it to the caller's path. The makeMovie, makeTone and other builders only assemble
 * ffmpeg argument lists for make. withExifOrientation works on bytes in memory and runs no
 * program.
 */
#include "support/TestMedia.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/crypto/OpenSsl.h"
#include "platform/foundation/Base64.h"

// Declared so that posix_spawnp can hand the child this process's environment.
extern char** environ;

namespace testmedia {

// The argument vector points into the strings of argv, so it is valid only for the length of this
// call. The call blocks until the child ends.
bool run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // posix_spawnp takes non-const char pointers; nothing here writes through them.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // exec-style argument arrays must end with a null pointer.
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The programs' chatter would bury the test output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp looks up args[0] in PATH, the same way programFile does when it names the program
  // for the cache key.
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // The call fails if waitpid returns anything but the child's pid, for example -1 on an error. A
  // child killed by a signal fails WIFEXITED.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

namespace fs = std::filesystem;

// The prefix of an argument that names an intermediate file. makeEntry replaces the prefix with
// the entry's temporary stem and keeps the rest, for example "{between}.mov".
constexpr std::string_view kBetween = "{between}";

// The program's file as PATH finds it, with its size and time of change: an
// upgraded ffmpeg may make other bytes of the same recipe.
std::string programFile(const std::string& program) {
  // Returns "path size seconds.nanoseconds" from the last change time. It returns empty when stat
  // fails or the path is not a regular file.
  auto described = [](const std::string& file) -> std::string {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    return file + " " + std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
  };
  // A name that contains a slash is used as given and is not looked up in PATH.
  if (program.find('/') != std::string::npos) return described(program);
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  // Checks the PATH entries from left to right, and the first executable match wins. For example,
  // with PATH "/usr/local/bin:/usr/bin" it tries /usr/local/bin/ffmpeg before /usr/bin/ffmpeg.
  while (!dirs.empty()) {
    // find gives npos after the last entry, and min turns that into the rest of the string.
    const std::size_t end = std::min(dirs.find(':'), dirs.size());
    const std::string file = std::string(dirs.substr(0, end)) + "/" + program;
    if (::access(file.c_str(), X_OK) == 0) return described(file);
    // On the last entry, end equals the size, so min keeps remove_prefix from going past the end.
    dirs.remove_prefix(std::min(end + 1, dirs.size()));
  }
  // A program that is not found describes as empty, and that still goes into the recipe as "0:".
  return {};
}

// The cache entry's name: a digest of all that decides the file's bytes.
// Each piece goes in with its length, so no two recipes read the same.
std::string entryName(const std::string& extension, const std::vector<std::vector<std::string>>& runs) {
  std::string recipe;
  // The length prefix keeps the piece boundaries apart. Pieces "ab","c" give "2:ab1:c", but
  // "a","bc" give "1:a2:bc".
  auto add = [&recipe](const std::string& piece) { recipe += std::to_string(piece.size()) + ":" + piece; };
  add(extension);  // ffmpeg tells the output's format by it
  for (const auto& argv : runs) {
    // Adding each run's argument count puts the split between runs into the digest too.
    add(std::to_string(argv.size()));
    if (!argv.empty()) add(programFile(argv.front()));
    for (const auto& arg : argv) add(arg);
  }
  crypto::useOpenSsl();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // If the digest fails, the name is empty, and make treats an empty name as failure.
  if (EVP_Digest(recipe.data(), recipe.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  // 32 SHA-256 bytes become 64 hex characters, and the extension is kept. The temporary output
  // then has the same extension, so ffmpeg picks the same format.
  return foundation::hexEncode({reinterpret_cast<const char*>(digest), length}) + extension;
}

// Held while an entry is made, so that another process asking for it then
// (the shards of a program start together) waits for it rather than making
// it too. The system lets go of it when its holder ends, killed or not.
class EntryLock {
 public:
  explicit EntryLock(const fs::path& entry)
      : fd_(::open((entry.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // Blocks until the lock is exclusive, and tries again only when a signal interrupts the wait.
    // If open fails, the loop ends at once without a lock.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // Closing the descriptor also releases the flock.
  ~EntryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  EntryLock(const EntryLock&) = delete;
  EntryLock& operator=(const EntryLock&) = delete;

 private:
  int fd_;
};

// Made under names of this process's own and renamed into place once whole,
// so that a process killed halfway leaves nothing under the entry's name.
bool makeEntry(const fs::path& entry, const std::vector<std::vector<std::string>>& runs) {
  // The pid keeps names apart between processes. The counter keeps them apart between calls in one
  // process.
  static std::atomic<int> count{0};
  const std::string extension = entry.extension().string();
  // For an entry /cache/ab.mov, the stem is /cache/ab.part-<pid>-<n> and the output is that stem
  // plus ".mov", in the same folder as the entry.
  const std::string stem = (entry.parent_path() / entry.stem()).string() + ".part-" + std::to_string(::getpid()) +
                           "-" + std::to_string(count++);
  const std::string out = stem + extension;
  std::vector<std::string> betweens;
  bool made = true;
  // Each run is copied by value, so the substitutions never change the caller's recipe.
  for (auto argv : runs) {
    for (auto& arg : argv) {
      if (arg == kOut) {
        arg = out;
      } else if (arg.starts_with(kBetween)) {
        // For example, "{between}.mov" becomes the stem plus ".between.mov", and the file is
        // recorded for removal.
        arg = stem + ".between" + arg.substr(kBetween.size());
        betweens.push_back(arg);
      }
    }
    // Once a run fails, && skips all the later runs.
    made = made && run(argv);
  }
  // Intermediate files are removed whether the recipe worked or not.
  for (const auto& file : betweens) std::remove(file.c_str());
  // The output is renamed within the same folder, so the entry's name shows either the whole file
  // or nothing.
  made = made && std::rename(out.c_str(), entry.c_str()) == 0;
  // After a failure, a partial output is deleted rather than left under its temporary name.
  if (!made) std::remove(out.c_str());
  return made;
}

// -nostdin keeps ffmpeg off the terminal's input, and -y lets it overwrite its output without
// asking.
std::vector<std::string> ffmpeg() { return {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"}; }
std::string num(double v) {
  char text[32];
  // %g writes 2 as "2" and 0.5 as "0.5". The text goes into the recipe, so equal values give equal
  // cache keys.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

// between(".wav") gives "{between}.wav", which makeEntry recognises by its prefix.
std::string between(const std::string& extension) { return std::string(kBetween) + extension; }

bool make(const std::string& path, const std::vector<std::vector<std::string>>& runs) {
  // The cache name depends on the path's extension, so the same runs for a.png and b.jpg make
  // separate entries.
  const std::string name = entryName(fs::path(path).extension().string(), runs);
  if (name.empty()) return false;
  const fs::path entry = fs::path(LANXI_TEST_MEDIA_DIR) / name;
  std::error_code ec;
  // The first check avoids the lock when the entry already exists. The second check, made under
  // the lock, finds an entry that another process finished while this one waited.
  if (!fs::exists(entry, ec)) {
    fs::create_directories(entry.parent_path(), ec);
    const EntryLock lock(entry);
    if (!fs::exists(entry, ec) && !makeEntry(entry, runs)) return false;
  }
  // A copy of the caller's own, which it may change or remove.
  return fs::copy_file(entry, path, fs::copy_options::overwrite_existing, ec);
}

bool makeMovie(const std::string& path, const Movie& m) {
  auto args = ffmpeg();
  const std::string size = std::to_string(m.width) + "x" + std::to_string(m.height);
  const std::string timing = ":rate=" + std::to_string(m.fps) + ":duration=" + num(m.seconds);
  std::string picture = "testsrc2=size=" + size + timing;
  if (m.redTopBlueBottom) {
    const std::string half = std::to_string(m.width) + "x" + std::to_string(m.height / 2);
    // Two colour sources of half the height are stacked. With an odd height such as 481, each half
    // is 240, so the movie is 480 high.
    picture = "color=red:size=" + half + timing + "[a];color=blue:size=" + half + timing + "[b];[a][b]vstack";
  }
  args.insert(args.end(), {"-f", "lavfi", "-i", picture});
  if (m.audioChannels > 0) {
    // A second lavfi input adds the 440 Hz tone with the requested channel count, encoded as AAC.
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + num(m.seconds),
                             "-ac", std::to_string(m.audioChannels), "-c:a", "aac"});
  }
  args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
  const std::string format = m.container;
  if (m.rotation == 0) {
    args.insert(args.end(), {"-f", format, kOut});
    return make(path, {args});
  }
  // ffmpeg drops a rotation given while encoding; a second pass copies the
  // streams and adds it. Its muxer reads the "rotate" tag anticlockwise.
  const std::string plain = between("." + format);
  args.insert(args.end(), {"-f", format, plain});
  auto remux = ffmpeg();
  // The second pass copies the streams unchanged and tags the video with the turn anticlockwise.
  // For example, rotation 90 writes rotate=270, and 270 writes 90.
  remux.insert(remux.end(), {"-i", plain, "-c", "copy", "-metadata:s:v:0",
                             "rotate=" + std::to_string((360 - m.rotation) % 360), "-f", format, kOut});
  return make(path, {args, remux});
}

bool makeTone(const std::string& path, double seconds, int rate, int channels, double frequency) {
  auto args = ffmpeg();
  std::string sine = "sine=frequency=" + num(frequency) + ":sample_rate=" + std::to_string(rate) +
                     ":duration=" + num(seconds);
  args.insert(args.end(), {"-f", "lavfi", "-i", sine});
  // The pan filter keeps the tone on the left channel and multiplies the right channel by zero.
  if (channels == 2) args.insert(args.end(), {"-af", "pan=stereo|c0=c0|c1=0*c0"});
  args.insert(args.end(), {"-ac", std::to_string(channels), "-ar", std::to_string(rate), "-c:a", "pcm_s16le", kOut});
  return make(path, {args});
}

bool makeAudio(const std::string& path, double seconds, const std::vector<std::string>& codecArgs) {
  auto args = ffmpeg();
  args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + num(seconds)});
  args.insert(args.end(), codecArgs.begin(), codecArgs.end());
  // The output comes last, and ffmpeg takes its format from the path's extension, because the
  // entry keeps that extension.
  args.push_back(kOut);
  return make(path, {args});
}

bool makePicture(const std::string& path, int width, int height) {
  auto args = ffmpeg();
  // A one-frame-per-second pattern, with only the first frame written as a still image.
  args.insert(args.end(), {"-f", "lavfi", "-i",
                           "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=1",
                           "-frames:v", "1", kOut});
  return make(path, {args});
}

bool makeNoisyPhoto(const std::string& path, int width, int height, int seed) {
  auto args = ffmpeg();
  // all_seed fixes the grain, so one seed always gives the same bytes and the same cache entry.
  // -q:v 3 sets the JPEG quality.
  args.insert(args.end(), {"-f", "lavfi", "-i",
                           "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=1",
                           "-vf", "noise=alls=40:allf=t+u:all_seed=" + std::to_string(seed), "-frames:v", "1",
                           "-q:v", "3", kOut});
  return make(path, {args});
}

std::string withExifOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
  // Writes the value in width bytes, most significant byte first when big-endian. For example,
  // 0x0112 in two bytes is 01 12 big-endian and 12 01 little-endian.
  auto number = [bigEndian](std::uint32_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (bigEndian ? width - 1 - i : i);
      bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
  };
  std::string tiff = bigEndian ? "MM" : "II";
  // 42 marks a TIFF header, and 8 is the offset of the first directory, which starts right after
  // this 8-byte header.
  tiff += number(42, 2) + number(8, 4);
  // One entry: the orientation tag, a SHORT, one value; then no next directory.
  tiff += number(1, 2) + number(0x0112, 2) + number(3, 2) + number(1, 4) + number(orientation, 2) + number(0, 2);
  // A next-directory offset of zero ends the chain.
  tiff += number(0, 4);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // The APP1 length counts its own two bytes and the payload but not the marker. Here that is 6 +
  // 8 + 2 + 12 + 4 = 32 payload bytes, so the length is 34.
  const std::size_t length = payload.size() + 2;
  std::string segment = "\xFF\xE1";
  segment.push_back(static_cast<char>(length >> 8));
  segment.push_back(static_cast<char>(length & 0xFF));
  // Input shorter than a start marker is returned unchanged.
  if (jpeg.size() < 2) return jpeg;
  // The segment goes right after the first two bytes, before every segment the JPEG already had.
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

}  // namespace testmedia

namespace testmedia {

// Two colour sources are joined end to end with concat, giving one video stream and no audio.
bool makeRedThenBlueMovie(const std::string& path, double secondsEach, int fps, int width, int height) {
  auto args = ffmpeg();
  const std::string part = ":size=" + std::to_string(width) + "x" + std::to_string(height) +
                           ":rate=" + std::to_string(fps) + ":duration=" + num(secondsEach);
  args.insert(args.end(), {"-f", "lavfi", "-i", "color=red" + part + "[a];color=blue" + part + "[b];[a][b]concat=n=2:v=1:a=0",
                           "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", kOut});
  return make(path, {args});
}

}  // namespace testmedia
