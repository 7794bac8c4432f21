/*
 * Posts a status text, with an optional picture, to the Weibo service through ServiceCall. share
 * checks the token, builds an optional multipart picture part, and turns the service's answer into
 * an optional WeiboError for the completion. shareWithPictureUrl fetches the picture's bytes first
 * and then hands them to share.
 */
#include "platform/kits/WeiboStatusPost.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/PictureFetcher.h"
#include "platform/kits/ServiceCall.h"

namespace kits {

void WeiboStatusPost::share(const std::string& text, const std::optional<std::string>& pictureBytes,
                            const std::optional<std::string>& accessToken, Completion completion) {
  if (!accessToken || accessToken->empty()) {
    // Nothing to post as: no need to ask the service.
    foundation::dispatchMain([completion = std::move(completion)] { completion(WeiboError{21332, "no access token"}); });
    return;
  }
  std::vector<net::FormPart> parts;
  // An empty byte string counts as no picture, so the post goes out as text only.
  if (pictureBytes && !pictureBytes->empty()) {
    net::FormPart picture;
    picture.kind = net::FormPart::Kind::data;
    picture.name = "pic";
    picture.data.assign(pictureBytes->begin(), pictureBytes->end());
    picture.fileName = "pic.jpg";
    picture.contentType = "application/octet-stream";
    parts.push_back(std::move(picture));
  }
  ServiceCall::post(
      "weibo/statuses/update", {{"access_token", *accessToken}, {"status", text}},
      [completion = std::move(completion)](const ServiceAnswer& answer) {
        // Success needs both an ok answer and a negative error_code. Any other answer becomes an
        // error carrying that code, even an ok one whose code is 0 or more.
        if (answer.ok() && answer.number("error_code") < 0) {
          completion(std::nullopt);
          return;
        }
        const std::string message = answer.text("error");
        // Without an error text from the service, a fixed message is used so the reader always
        // sees something.
        completion(WeiboError{static_cast<int>(answer.number("error_code")),
                              message.empty() ? "no answer from Weibo" : message});
      },
      std::move(parts));
}

void WeiboStatusPost::shareWithPictureUrl(const std::string& text, const std::optional<std::string>& pictureUrl,
                                          const std::optional<std::string>& accessToken, Completion completion) {
  if (!pictureUrl || pictureUrl->empty()) {
    share(text, std::nullopt, accessToken, std::move(completion));
    return;
  }
  // text and accessToken are copied into the callback because it runs after this call returns. A
  // fetch that yields no bytes passes nullopt, and share then posts without a picture.
  PictureFetcher::fetch(*pictureUrl, [text, accessToken, completion = std::move(completion)](
                                         std::optional<std::string> bytes) mutable {
    share(text, bytes, accessToken, std::move(completion));
  });
}

}  // namespace kits
