#pragma once
#include <string>

namespace portalsim {

// What the simulator sends back for one request.
struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
};

}  // namespace portalsim
