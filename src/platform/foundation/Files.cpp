#include "platform/foundation/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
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
