#pragma once
#include <string>

namespace kits {

// A failure of the map kits, as their callbacks report it.
struct MapError {
  std::string domain;
  int code = 0;
};

}  // namespace kits
