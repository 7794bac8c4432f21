#pragma once
#include <string>
#include <vector>

// Media files for tests, made by the ffmpeg and lame programs (installed with
// the build's packages) from generated tones and test patterns, so no test
// depends on a shipped recording. Each returns whether the file was made.
// A recipe's programs run once per build: what they make is kept in the
// build folder and copied to each path asked for (see make).
namespace testmedia {

// Runs a program with its arguments (no shell); true when it exits with 0.
bool run(const std::vector<std::string>& argv);

// Makes the file at the path by running the programs, in order, each run
// naming the file it writes kOut, or between(extension) for a file that a
// later run reads. The first process to ask for a recipe makes it into the
// build folder's media cache (others asking meanwhile wait for it), keyed
// by the runs, the path's extension and the programs' files (so an
// upgraded ffmpeg makes the entry anew); every caller then gets a copy of
// its own, which it may change or remove.
inline constexpr const char* kOut = "{out}";
std::string between(const std::string& extension);
bool make(const std::string& path, const std::vector<std::vector<std::string>>& runs);

struct Movie {
  int width = 640;
  int height = 480;
  int fps = 30;
  double seconds = 2;
  int rotation = 0;       // the clockwise turn that shows the picture upright (display matrix)
  int audioChannels = 2;  // 0 for a movie without a sound track
  std::string container = "mov";  // or "mp4", "mpegts"
  // Instead of the moving pattern: the upper half red, the lower blue, so a
  // test can tell which way a picture was turned.
  bool redTopBlueBottom = false;
};
// A moving test pattern with a 440 Hz tone.
bool makeMovie(const std::string& path, const Movie& movie);

// A tone of the frequency on the left channel and silence on the right (or
// a mono tone with channels 1), 16-bit PCM WAV at the rate.
bool makeTone(const std::string& path, double seconds, int rate = 8000, int channels = 2, double frequency = 440);

// Any audio ffmpeg writes, by the path's extension, from a sine tone.
bool makeAudio(const std::string& path, double seconds, const std::vector<std::string>& codecArgs = {});

// A JPEG or PNG test picture of the size.
bool makePicture(const std::string& path, int width, int height);

// A JPEG like a phone's camera makes (3264 x 2448 by default): a test
// pattern under grain, so it is as large and as slow to decode as a real
// photo, not a flat pattern that compresses to nothing. The seed varies the
// grain, so two photos are different files.
bool makeNoisyPhoto(const std::string& path, int width = 3264, int height = 2448, int seed = 1);

// The JPEG with an EXIF block saying the orientation (a TIFF directory of
// one entry, in the byte order asked) put right after its start marker.
std::string withExifOrientation(const std::string& jpeg, int orientation, bool bigEndian = true);

}  // namespace testmedia

namespace testmedia {

// A silent movie of the size: red for the first `secondsEach`, blue for the
// next, so a test can tell which half is on show.
bool makeRedThenBlueMovie(const std::string& path, double secondsEach, int fps = 10, int width = 160,
                          int height = 120);

}  // namespace testmedia
