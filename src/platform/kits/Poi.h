#pragma once
#include <string>

namespace kits {

// A place the search service found: its name and its address.
struct Poi {
  std::string title;
  std::string address;
};

}  // namespace kits
