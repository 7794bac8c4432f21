#include "platform/ui/LocalizedString.h"

namespace ui {

namespace {

std::map<std::string, std::string>& table() {
  static std::map<std::string, std::string> strings;
  return strings;
}

}  // namespace

void setLocalizedStrings(std::map<std::string, std::string> strings) { table() = std::move(strings); }

std::string localizedString(const std::string& key, const std::string& defaultValue) {
  if (auto it = table().find(key); it != table().end()) return it->second;
  return defaultValue.empty() ? key : defaultValue;
}

}  // namespace ui
