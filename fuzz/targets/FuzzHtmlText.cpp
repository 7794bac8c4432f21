/*
 * Makes plain text of possibly-HTML portal text; only the call finishing is checked.
 */
#include <string_view>

#include "FuzzTargets.h"
#include "widgets/HtmlText.h"

namespace fuzz {

int fuzzHtmlText(const std::uint8_t* data, std::size_t size) {
  const auto text = htmlToText(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)text;
  return 0;
}

}  // namespace fuzz
