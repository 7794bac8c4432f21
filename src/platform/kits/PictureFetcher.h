#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kits {

// Fetches a picture's bytes for a share: only http and https addresses,
// with a time-out and a size cap; the answer comes on the main thread,
// nothing when there is no picture to be had.
class PictureFetcher {
 public:
  static constexpr std::size_t kMaxBytes = 5 * 1024 * 1024;
  static constexpr std::chrono::milliseconds kTimeout{10000};

  using Done = std::function<void(std::optional<std::string> bytes)>;
  static void fetch(const std::string& url, Done done);
};

}  // namespace kits
