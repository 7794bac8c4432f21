#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/net/HeaderLines.h"

namespace fuzz {

// An answer's header block as the transfer hands it over, a line at a time.
int fuzzHeaders(const std::uint8_t* data, std::size_t size) {
  std::string_view block(reinterpret_cast<const char*>(data), size);
  net::Headers headers;
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    const std::size_t length = end == std::string_view::npos ? block.size() : end + 1;
    net::readHeaderLine(block.substr(0, length), headers);
    block.remove_prefix(length);
  }
  for (const auto& [name, value] : headers) {
    if (name.find(':') != std::string::npos) std::abort();
    if (!value.empty() && (value.back() == '\r' || value.back() == '\n')) std::abort();
  }
  return 0;
}

}  // namespace fuzz
