/*
 * Splits one raw header line at its first colon into a name and a trimmed value appended to
 * headers. The name keeps its case and any blanks before the colon, and a repeated name is
 * appended again.
 */
#include "platform/net/HeaderLines.h"

namespace net {

void readHeaderLine(std::string_view line, Headers& headers) {
  if (line.rfind("HTTP/", 0) == 0) {
    headers.clear();
    return;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
    value.remove_suffix(1);
  }
  headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
}

}  // namespace net
