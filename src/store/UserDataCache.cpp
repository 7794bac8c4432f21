#include "store/UserDataCache.h"

#include <charconv>

#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kTitleKey = "discloseTitleStr";
constexpr const char* kContentKey = "discloseContentStr";
constexpr const char* kFontSizeKey = "FontSizeSetting";
constexpr const char* kDraftGenerationKey = "discloseDraftGeneration";
// Absent for the reader's draft, so that a draft stored before there was a
// source reads as the reader's.
constexpr const char* kDraftSourceKey = "discloseDraftSource";
constexpr const char* kSourceSend = "send";

std::optional<std::string> get(const char* key) {
  return foundation::UserDefaults::standard().stringForKey(key);
}

void set(const char* key, std::optional<std::string> value) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(key, std::move(value));
  defaults.synchronize();
}

// The stored text as a whole number of the type, digits alone.
template <typename Number>
std::optional<Number> wholeNumber(const std::optional<std::string>& stored) {
  if (!stored || stored->empty()) return std::nullopt;
  Number number{};
  const char* first = stored->data();
  const char* last = first + stored->size();
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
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
  const auto size = wholeNumber<int>(discloseFontSizeStr());
  return size && *size > 0 ? *size : kDefaultFontSize;
}

std::uint64_t UserDataCache::discloseDraftGeneration() const {
  return wholeNumber<std::uint64_t>(get(kDraftGenerationKey)).value_or(0);
}

UserDataCache::DraftSource UserDataCache::discloseDraftSource() const {
  return get(kDraftSourceKey) == kSourceSend ? DraftSource::send : DraftSource::reader;
}

std::uint64_t UserDataCache::setDiscloseDraft(std::optional<std::string> title, std::optional<std::string> content,
                                              DraftSource source) {
  const std::uint64_t generation = discloseDraftGeneration() + 1;
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(kTitleKey, std::move(title));
  defaults.setString(kContentKey, std::move(content));
  defaults.setString(kDraftSourceKey, source == DraftSource::send ? std::optional<std::string>(kSourceSend) : std::nullopt);
  defaults.setString(kDraftGenerationKey, std::to_string(generation));
  defaults.synchronize();
  return generation;
}

void UserDataCache::setDiscloseTitleStr(std::optional<std::string> value) {
  setDiscloseDraft(std::move(value), discloseContentStr());
}
void UserDataCache::setDiscloseContentStr(std::optional<std::string> value) {
  setDiscloseDraft(discloseTitleStr(), std::move(value));
}
void UserDataCache::setDiscloseFontSizeStr(std::optional<std::string> value) {
  set(kFontSizeKey, std::move(value));
}
