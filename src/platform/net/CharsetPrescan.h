#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/net/EncodingLabels.h"

namespace net {

// How far into a page its meta may name its encoding.
constexpr std::size_t kPrescanBytes = 1024;

// The encoding a page names in a <meta charset> or a <meta http-equiv=
// "Content-Type" content="...charset=..."> within its first kPrescanBytes,
// found as browsers find it before they read the page: comments and the
// other tags' attributes are stepped over, so that a "charset" inside them
// names nothing, and a meta whose label no browser knows is passed by for
// the next. UTF-16 named there means UTF-8 (the bytes read so far were not
// UTF-16), and x-user-defined windows-1252. Nothing when none is named.
std::optional<Encoding> prescanCharset(std::string_view page);

}  // namespace net
