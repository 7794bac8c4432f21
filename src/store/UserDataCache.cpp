#include "store/UserDataCache.h"

#include <charconv>

#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kTitleKey = "discloseTitleStr";
constexpr const char* kContentKey = "discloseContentStr";
constexpr const char* kFontSizeKey = "FontSizeSetting";

std::optional<std::string> get(const char* key) {
  return foundation::UserDefaults::standard().stringForKey(key);
}

void set(const char* key, std::optional<std::string> value) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(key, std::move(value));
  defaults.synchronize();
}

}  // namespace

UserDataCache& UserDataCache::sharedInstance() {
  static UserDataCache cache;
  return cache;
}

std::optional<std::string> UserDataCache::discloseTitleStr() const { return get(kTitleKey); }
std::optional<std::string> UserDataCache::discloseContentStr() const { return get(kContentKey); }
std::optional<std::string> UserDataCache::discloseFontSizeStr() const { return get(kFontSizeKey); }

int UserDataCache::fontSize() const {
  const auto stored = discloseFontSizeStr();
  if (!stored || stored->empty()) return kDefaultFontSize;
  int size = 0;
  const char* first = stored->data();
  const char* last = first + stored->size();
  const auto [end, error] = std::from_chars(first, last, size);
  return error == std::errc() && end == last && size > 0 ? size : kDefaultFontSize;
}

void UserDataCache::setDiscloseTitleStr(std::optional<std::string> value) {
  set(kTitleKey, std::move(value));
}
void UserDataCache::setDiscloseContentStr(std::optional<std::string> value) {
  set(kContentKey, std::move(value));
}
void UserDataCache::setDiscloseFontSizeStr(std::optional<std::string> value) {
  set(kFontSizeKey, std::move(value));
}
