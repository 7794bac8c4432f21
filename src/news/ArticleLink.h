#pragma once
#include <optional>
#include <string>

// Where a link of an article page leads: the in-app web page at an http or
// https address, the banner form "discloseapp" "qazwsxedc" address
// included; any other address leads nowhere.
std::optional<std::string> articleLinkAddress(const std::string& url);
