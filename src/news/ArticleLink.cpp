#include "news/ArticleLink.h"

#include "platform/net/UrlParts.h"

namespace {

constexpr std::string_view kBannerScheme = "discloseapp";
constexpr std::string_view kBannerSeparator = "qazwsxedc";

// The banner's address is the text between the first and the second
// separator, as the portal writes its banners.
std::string bannerAddress(const std::string& url) {
  const std::size_t start = kBannerScheme.size() + kBannerSeparator.size();
  const std::size_t next = url.find(kBannerSeparator, start);
  return url.substr(start, next == std::string::npos ? std::string::npos : next - start);
}

}  // namespace

std::optional<std::string> articleLinkAddress(const std::string& url) {
  const bool banner = url.starts_with(std::string(kBannerScheme) + std::string(kBannerSeparator));
  std::string address = banner ? bannerAddress(url) : url;
  if (!net::hasHttpScheme(address)) return std::nullopt;
  return address;
}
