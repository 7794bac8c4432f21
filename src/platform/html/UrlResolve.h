#pragma once
#include <string>
#include <string_view>

namespace web {

// The scheme of an absolute URL, lower-cased; empty for a relative one.
std::string schemeOf(std::string_view url);

// The link's address against the page's: an absolute link as it is, a
// relative one joined to an http(s) base (dot segments removed). Without
// such a base a relative link stays as written.
std::string resolveUrl(std::string_view base, std::string_view link);

// "scheme://host[:port]" of an http(s) URL, lower-cased; empty for any
// other.
std::string originOf(std::string_view url);

}  // namespace web
