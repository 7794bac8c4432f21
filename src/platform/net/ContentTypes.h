#pragma once
#include <string>
#include <string_view>

namespace net {

// The content type that belongs to a file's extension;
// "application/octet-stream" for one we do not know.
std::string contentTypeForPath(std::string_view path);

// The last component of a path.
std::string lastPathComponent(std::string_view path);

}  // namespace net
