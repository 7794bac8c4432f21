#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kits {

struct WeiboError {
  int code = -1;
  std::string message;
};

// A status post to Weibo with the reader's token, sent to the Weibo
// service; the completion gets the error, or nothing on success, on the
// main thread.
class WeiboStatusPost {
 public:
  using Completion = std::function<void(std::optional<WeiboError> error)>;

  static void share(const std::string& text, const std::optional<std::string>& pictureBytes,
                    const std::optional<std::string>& accessToken, Completion completion);
  // Fetches the picture first (PictureFetcher); a picture that cannot be
  // had leaves the post without one.
  static void shareWithPictureUrl(const std::string& text, const std::optional<std::string>& pictureUrl,
                                  const std::optional<std::string>& accessToken, Completion completion);
};

}  // namespace kits
