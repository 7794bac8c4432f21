#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {

class CachedFiles;
class HttpRequest;

// A stored answer: its content type and its body bytes.
struct CachedResponse {
  std::string contentType;
  std::string body;
};

// A disk store of GET answers keyed by URL, in a folder of its own under the
// caches folder. Each answer is one file named by the SHA-256 of its URL; the
// file repeats the URL so that a stray or foreign file is never taken for
// another URL's answer. The folder is used only while it is a real folder:
// a symbolic link in its place is never followed, and clearing removes only
// what lies inside it. Its entries hold no more than a bound of bytes
// together: a store past it removes the least recently stored or looked up
// until they are within it (see CachedFiles). Safe from any thread; a store
// racing a removeAll may leave that one answer behind.
class ResponseCache {
 public:
  static constexpr std::size_t kDefaultMaxBodyBytes = 10 * 1024 * 1024;
  static constexpr std::uint64_t kDefaultMaxDiskBytes = 64 * 1024 * 1024;

  // The app's shared HTTP response cache, the one the settings screen clears.
  static ResponseCache& shared();

  explicit ResponseCache(std::string folderName, std::size_t maxBodyBytes = kDefaultMaxBodyBytes,
                         std::uint64_t maxDiskBytes = kDefaultMaxDiskBytes);
  ~ResponseCache();
  ResponseCache(const ResponseCache&) = delete;
  ResponseCache& operator=(const ResponseCache&) = delete;

  // The store's folder under the caches folder (which follows LANXI_HOME).
  std::string folder() const;

  // False when the body is over the limit or nothing could be written.
  bool store(const std::string& url, std::string_view contentType, std::string_view body) const;
  // Stores a finished request's answer when it may be kept: a GET answered
  // 200 whose Cache-Control does not say no-store. Only the content type and
  // the body are kept, never a header such as a cookie.
  bool storeAnswer(const HttpRequest& request) const;
  std::optional<CachedResponse> lookup(const std::string& url) const;
  void remove(const std::string& url) const;

  // The bytes of the store's files, counted anew.
  std::uint64_t diskSize() const;
  // Removes every entry of the folder, waiting until it is done.
  void removeAll() const;

  // The hex SHA-256 of the URL: an entry's file name.
  static std::string fileNameFor(const std::string& url);

 private:
  // The folder, created on demand; empty when it is not a real folder.
  std::string usableFolder() const;

  std::string folderName_;
  std::size_t maxBodyBytes_;
  std::shared_ptr<CachedFiles> files_;
};

}  // namespace net
