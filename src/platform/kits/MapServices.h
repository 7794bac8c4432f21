#pragma once
#include <string>

namespace kits {

// The map view kit's shared services: the API key its maps are drawn under.
class MapServices {
 public:
  static MapServices& sharedServices();
  const std::string& apiKey() const { return apiKey_; }
  void setApiKey(std::string key) { apiKey_ = std::move(key); }

 private:
  MapServices() = default;
  std::string apiKey_;
};

}  // namespace kits
