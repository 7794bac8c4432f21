#pragma once
#include <string>
#include <string_view>

namespace net {

// The URL up to its query or fragment: what a log line may show of it.
std::string urlWithoutQuery(std::string_view url);

// Whether the text starts "http://" or "https://": the only schemes remote
// media and pictures are fetched over.
bool hasHttpScheme(std::string_view url);

// Whether the text parses as an absolute URL with a scheme and a host.
bool isValidUrl(const std::string& text);

}  // namespace net
