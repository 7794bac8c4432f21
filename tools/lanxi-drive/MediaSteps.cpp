/*
 * Carries out the camera, library, mic and movie commands. Each one parses its first word, checks
 * the file exists, and hands it to the platform media layer: a queued camera frame, a copy into an
 * album folder, the microphone feed, or the movie player. Only the movie player and the mic feed
 * stay set afterwards, and stopMediaSteps clears both. Every recognised command returns true, with
 * failures reported through error.
 */
#include "lanxi-drive/MediaSteps.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/FileUrl.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/net/UrlParts.h"
#include "publish/VideoUtility.h"

namespace {

namespace fs = std::filesystem;

// The movie step's player lives until the next movie, as the app's own does.
std::shared_ptr<VideoUtility> moviePlayer;

// "<word> <rest>": the rest after the first blank, empty without one.
std::pair<std::string, std::string> firstWord(const std::string& text) {
  // "add a.jpg My Trips" gives {"add", "a.jpg My Trips"}. Splitting that again gives the album "My
  // Trips", spaces kept.
  const auto space = text.find(' ');
  if (space == std::string::npos) return {text, {}};
  return {text.substr(0, space), text.substr(space + 1)};
}

bool cameraStep(const std::string& rest, std::string& error) {
  const auto [what, file] = firstWord(rest);
  if (what != "feed" || file.empty()) return error = "expected: camera feed <file>", true;
  if (!fs::is_regular_file(file)) return error = "no file " + file, true;
  // The path is made absolute now, so a relative name is resolved against the current directory.
  if (!media::CameraFeed::shared().queue(fs::absolute(file).string())) error = "not a photo or movie: " + file;
  return true;
}

bool libraryStep(const std::string& rest, std::string& error) {
  const auto [what, args] = firstWord(rest);
  const auto [file, album] = firstWord(args);
  if (what != "add" || file.empty()) return error = "expected: library add <file> [<album>]", true;
  if (!fs::is_regular_file(file)) return error = "no file " + file, true;
  if (!media::assetTypeOfPath(file)) return error = "not a photo or movie: " + file, true;
  // An album is one folder: a name with a slash or dots would lead elsewhere.
  const std::string name = album.empty() ? media::AssetsLibrary::kCameraRollName : album;
  if (name.find('/') != std::string::npos || name == "." || name == "..") return error = "no album " + name, true;
  const fs::path folder = fs::path(media::AssetsLibrary::rootDirectory()) / name;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Default copy options fail when the album already holds a file of that name, and that failure
  // is reported through ec. A folder that could not be made also shows up as a copy failure.
  fs::copy_file(file, folder / fs::path(file).filename(), ec);
  if (ec) error = "could not add " + file + ": " + ec.message();
  return true;
}

bool micStep(const std::string& rest, std::string& error) {
  const auto [what, file] = firstWord(rest);
  if (what != "feed" || file.empty()) return error = "expected: mic feed <file>", true;
  if (!fs::is_regular_file(file)) return error = "no file " + file, true;
  media::MicrophoneSource::setFeed(fs::absolute(file).string());
  return true;
}

bool movieStep(const std::string& rest, std::string& error) {
  if (rest.empty()) return error = "expected: movie <file | http(s) URL>", true;
  // http and https URLs are played as given; anything else must be an existing file, which is
  // turned into a file URL.
  const bool remote = net::hasHttpScheme(rest);
  if (!remote && !fs::is_regular_file(rest)) return error = "no file " + rest, true;
  // One player is made on the first movie and reused after that.
  if (!moviePlayer) moviePlayer = std::make_shared<VideoUtility>();
  moviePlayer->playVideoWithVideoURL(remote ? rest : foundation::fileUrlWithPath(fs::absolute(rest).string()));
  return true;
}

}  // namespace

bool mediaStep(const std::string& command, const std::string& rest, std::string& error) {
  if (command == "camera") return cameraStep(rest, error);
  if (command == "library") return libraryStep(rest, error);
  if (command == "mic") return micStep(rest, error);
  if (command == "movie") return movieStep(rest, error);
  // False lets the caller report the command as unknown.
  return false;
}

void stopMediaSteps() {
  moviePlayer.reset();
  media::MicrophoneSource::setFeed(std::nullopt);
}
