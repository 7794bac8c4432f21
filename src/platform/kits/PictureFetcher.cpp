/*
 * Fetches a picture's bytes over HTTP for a share and hands them to done, or std::nullopt when
 * there is no picture. Addresses that are not valid http or https URLs send no request. done still
 * runs later on the main thread, never inside fetch.
 */
#include "platform/kits/PictureFetcher.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/KitUrl.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlParts.h"

namespace kits {

void PictureFetcher::fetch(const std::string& url, Done done) {
  const std::string scheme = KitUrl::parse(url).scheme;
  if ((scheme != "http" && scheme != "https") || !net::isValidUrl(url)) {
    foundation::dispatchMain([done = std::move(done)] { done(std::nullopt); });
    return;
  }
  auto request = net::HttpRequest::make(url);
  request->setTimeout(kTimeout);
  request->setCompletion([done = std::move(done)](const std::shared_ptr<net::HttpRequest>& ended) {
    const auto& body = ended->responseData();
    // Anything but a status 200 with 1 to kMaxBytes bytes counts as no picture. The log drops the
    // URL's query.
    if (ended->failed() || ended->status() != 200 || body.empty() || body.size() > kMaxBytes) {
      foundation::log("share picture not fetched: " + net::urlWithoutQuery(ended->url()));
      done(std::nullopt);
      return;
    }
    done(std::string(body.begin(), body.end()));
  });
  request->start();
}

}  // namespace kits
