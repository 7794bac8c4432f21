#pragma once
#include <string>
#include <string_view>

namespace foundation {

// Escapes a whole URL as UTF-8 percent escapes: blanks, non-ASCII, control
// characters and "<>\^`{|} are escaped; unreserved and reserved characters
// (:/?#[]@!$&'()*+,;=) stay, and so does a "%" that starts a valid escape.
std::string escapeUrl(std::string_view url);
// Escapes everything but A-Za-z0-9-._~ (one form value or path piece).
std::string escapeUrlComponent(std::string_view value);
// Decodes every valid %XX; anything else stays as it is.
std::string unescapeUrl(std::string_view text);

}  // namespace foundation
