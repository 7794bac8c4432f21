#include "platform/net/ResponseCache.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/crypto/OpenSsl.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/net/CachedFiles.h"
#include "platform/net/HttpRequest.h"

namespace net {
namespace fs = std::filesystem;
namespace {

// The header line before the body: the URL and the content type.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

// Reads a regular file without following a symbolic link, up to limit bytes;
// nothing when it is not one or is larger.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= limit) {
    std::string data(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == data.size()) bytes = std::move(data);
  }
  ::close(fd);
  return bytes;
}

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

ResponseCache& ResponseCache::shared() {
  // Never destroyed, like the client whose answers it keeps. It holds
  // pages' HTML, in a quarter of the pictures' bound: the two together keep
  // the app's data within 80 MB, each folder under a lock of its own.
  static ResponseCache* cache = new ResponseCache("HttpResponses", kDefaultMaxBodyBytes, 16 * 1024 * 1024);
  return *cache;
}

ResponseCache::ResponseCache(std::string folderName, std::size_t maxBodyBytes, std::uint64_t maxDiskBytes)
    : folderName_(std::move(folderName)),
      maxBodyBytes_(maxBodyBytes),
      files_(std::make_shared<CachedFiles>(maxDiskBytes)) {}

ResponseCache::~ResponseCache() = default;

std::string ResponseCache::folder() const { return foundation::cachesDirectory() + "/" + folderName_; }

std::string ResponseCache::usableFolder() const {
  const std::string path = folder();
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
    fs::create_directory(path, ec);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (fs::symlink_status(path, ec).type() != fs::file_type::directory) return {};
  foundation::sweepTemporaries(path);
  return path;
}

std::string ResponseCache::fileNameFor(const std::string& url) {
  crypto::useOpenSsl();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  return foundation::hexEncode({reinterpret_cast<const char*>(digest), length});
}

bool ResponseCache::store(const std::string& url, std::string_view contentType, std::string_view body) const {
  if (body.size() > maxBodyBytes_) return false;
  const std::string dir = usableFolder();
  const std::string name = fileNameFor(url);
  if (dir.empty() || name.empty()) return false;
  const std::string header = foundation::Json{{"url", url}, {"type", std::string(contentType)}}.dump() + "\n";
  if (header.size() > kMaxHeaderBytes) return false;
  if (!foundation::writeFileAtomically(dir + "/" + name, {header, body}, 0600)) return false;
  files_->stored(dir, name, header.size() + body.size());
  return true;
}

bool ResponseCache::storeAnswer(const HttpRequest& request) const {
  if (request.failed() || request.method() != "GET" || request.status() != 200) return false;
  if (lowercase(request.responseHeader("Cache-Control")).find("no-store") != std::string::npos) return false;
  const Bytes& body = request.responseData();
  return store(request.url(), request.responseHeader("Content-Type"),
               std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
}

std::optional<CachedResponse> ResponseCache::lookup(const std::string& url) const {
  const std::string dir = usableFolder();
  const std::string name = fileNameFor(url);
  if (dir.empty() || name.empty()) return std::nullopt;
  const std::string path = dir + "/" + name;
  auto bytes = readRegularFile(path, kMaxHeaderBytes + maxBodyBytes_);
  if (!bytes) return std::nullopt;
  const auto end = bytes->find('\n');
  if (end == std::string::npos) return std::nullopt;
  const auto header = foundation::parseJson(std::string_view(*bytes).substr(0, end));
  if (!header.is_object() || !header.contains("url") || header["url"] != url) return std::nullopt;
  // Its time is when it was last used, which orders the entries of a later
  // run too.
  ::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  files_->used(dir, name, bytes->size());
  CachedResponse answer;
  if (header.contains("type") && header["type"].is_string()) answer.contentType = header["type"].get<std::string>();
  // The header goes from the front of the bytes read, which become the
  // body: a camera photo's megabytes are not copied once more.
  bytes->erase(0, end + 1);
  answer.body = std::move(*bytes);
  if (answer.body.size() > maxBodyBytes_) return std::nullopt;
  return answer;
}

void ResponseCache::remove(const std::string& url) const {
  const std::string dir = usableFolder();
  const std::string name = fileNameFor(url);
  std::error_code ec;
  if (dir.empty() || name.empty()) return;
  fs::remove(dir + "/" + name, ec);
  files_->removed(dir, name);
}

std::uint64_t ResponseCache::diskSize() const {
  const std::string dir = usableFolder();
  std::uint64_t total = 0;
  if (dir.empty()) return 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statEc;
    if (it->symlink_status(statEc).type() != fs::file_type::regular) continue;
    const auto size = it->file_size(statEc);
    if (!statEc) total += size;
  }
  return total;
}

void ResponseCache::removeAll() const {
  const std::string dir = usableFolder();
  if (dir.empty()) return;
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  // remove_all takes a symbolic link away without entering what it points to.
  for (const auto& entry : entries) fs::remove_all(entry, ec);
  files_->cleared(dir);
}

}  // namespace net
