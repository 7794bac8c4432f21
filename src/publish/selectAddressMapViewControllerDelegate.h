#pragma once
#include <string>

// The receiver of the map place picker's choice. An empty text is no
// choice.
class selectAddressMapViewControllerDelegate {
 public:
  virtual ~selectAddressMapViewControllerDelegate() = default;
  virtual void didSelectedAddress(const std::string&) {}
};
