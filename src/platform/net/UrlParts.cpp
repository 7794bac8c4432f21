/*
 * Small URL helpers: a query-free form for log lines, a prefix test for http and https, and
 * libcurl's parser as the validity check.
 */
#include "platform/net/UrlParts.h"

#include <curl/curl.h>

namespace net {

std::string urlWithoutQuery(std::string_view url) {
  // With neither '?' nor '#', find gives npos and the whole URL is kept.
  return std::string(url.substr(0, url.find_first_of("?#")));
}

bool hasHttpScheme(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

bool isValidUrl(const std::string& text) {
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  const bool valid = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
  curl_url_cleanup(parsed);
  return valid;
}

}  // namespace net
