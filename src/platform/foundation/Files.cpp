#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>

namespace foundation {
namespace {

// A temporary is its target's name, this mark and six random characters.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kRandomLength = 6;

bool isTemporaryName(std::string_view name) {
  return name.size() > kTemporaryMark.size() + kRandomLength &&
         name.substr(name.size() - kRandomLength - kTemporaryMark.size(), kTemporaryMark.size()) ==
             kTemporaryMark;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// How many numbered names a free name is sought among: enough for any
// burst of captures within one second.
constexpr int kMaxNumberSuffix = 10000;

// "<stem>-n<ext>", the extension being the last dot of the last path piece.
std::string withNumberSuffix(const std::string& path, int n) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  const std::size_t cut = dot != std::string::npos && dot > nameStart ? dot : path.size();
  return path.substr(0, cut) + "-" + std::to_string(n) + path.substr(cut);
}

}  // namespace

void sweepTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  static std::mutex mutex;
  static std::set<std::string> swept;
  std::error_code ec;
  const std::string key = fs::absolute(folder, ec).lexically_normal().string();
  std::lock_guard lock(mutex);
  if (!swept.insert(key).second) return;
  for (fs::directory_iterator it(key, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
    if (isTemporaryName(it->path().filename().string())) ::unlink(it->path().c_str());
  }
}

std::string temporaryNameFor(const std::string& path) {
  // Only apart from the others, not secret: whoever makes the file makes it
  // exclusively.
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name = path + std::string(kTemporaryMark);
  for (std::size_t i = 0; i < kRandomLength; ++i) name += kLetters[pick(random)];
  return name;
}

std::optional<std::string> renameToFreeName(const std::string& from, const std::string& path) {
  for (int n = 0; n <= kMaxNumberSuffix; ++n) {
    std::string candidate = n == 0 ? path : withNumberSuffix(path, n);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) return candidate;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}


bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned permissions) {
  return writeFileAtomically(path, {bytes}, permissions);
}

bool writeFileAtomically(const std::string& path, std::initializer_list<std::string_view> pieces,
                         unsigned permissions) {
  sweepTemporaries(std::filesystem::path(path).parent_path().string());
  std::string temp = path + std::string(kTemporaryMark) + std::string(kRandomLength, 'X');
  int fd = ::mkstemp(temp.data());  // owner-only until fchmod
  if (fd < 0) return false;
  bool ok = true;
  for (const std::string_view bytes : pieces) ok = ok && writeAll(fd, bytes);
  ok = ok && ::fsync(fd) == 0 && ::fchmod(fd, static_cast<mode_t>(permissions)) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

bool copyFileContents(const std::string& from, const std::string& to, const std::atomic<bool>& cancelled,
                      std::atomic<double>& done) {
  // A chunk small enough that a cancel is heard within a fraction of a
  // second on a slow disk.
  constexpr std::size_t kChunk = 8 << 20;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  struct stat status {};
  bool copied = out >= 0 && ::fstat(in, &status) == 0;
  const double total = std::max<double>(1, double(status.st_size));
  std::string buffer;
  for (off_t written = 0; copied && !cancelled;) {
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
    if (n < 0 && errno == EINTR) continue;
    // Across file systems an older kernel refuses; the bytes then go
    // through memory, a chunk at a time.
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
      buffer.resize(kChunk);
      n = ::read(in, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n > 0 && !writeAll(out, {buffer.data(), std::size_t(n)})) n = -1;
    }
    if (n == 0) break;
    copied = n > 0;
    written += n;
    done = std::min(1.0, double(written) / total);
  }
  copied = copied && !cancelled;
  if (out >= 0) copied = ::close(out) == 0 && copied;
  ::close(in);
  return copied;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Read in as few calls as the size allows; a file that grows meanwhile
  // is read to its end all the same.
  struct stat status {};
  std::string bytes(::fstat(fd, &status) == 0 && status.st_size > 0 ? std::size_t(status.st_size) + 1 : 4096, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      if (got < 0) return std::nullopt;
      bytes.resize(filled);
      return bytes;
    }
    filled += std::size_t(got);
  }
}

}  // namespace foundation
