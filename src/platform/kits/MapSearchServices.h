#pragma once
#include <string>

namespace kits {

// The map search service's shared services: the API key its searches are made under.
class MapSearchServices {
 public:
  static MapSearchServices& sharedServices();
  const std::string& apiKey() const { return apiKey_; }
  void setApiKey(std::string key) { apiKey_ = std::move(key); }

 private:
  MapSearchServices() = default;
  std::string apiKey_;
};

}  // namespace kits
