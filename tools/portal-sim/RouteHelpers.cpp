/*
 * Shared helpers for the route handlers: query parsing, account numbers, the anti-forgery hash,
 * local time text, paging and field deciphering.
 */
#include <ctime>

#include "portal-sim/FieldCipher.h"
#include "portal-sim/FormCodec.h"
#include "portal-sim/Routes.h"

namespace portalsim {

namespace {

// Shared with the app's login road; both sides must use the same pair.
constexpr std::uint32_t kGtkSeed = 5381;
// Seed and multiplier must match the app's; changing either changes every gtk value.
constexpr std::uint32_t kGtkMultiplier = 33;

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// A sign, any non-digit, "0" or more than six digits gives the fallback, so stoi cannot overflow;
// "007" gives 7.
int Call::positiveQuery(const char* name, int fallback) const {
  const std::string text = query(name);
  if (!allDigits(text) || text.size() > 6) return fallback;
  const int value = std::stoi(text);
  return value > 0 ? value : fallback;
}

std::string accountOfUin(const std::string& uin) {
  std::string digits = !uin.empty() && uin[0] == 'o' ? uin.substr(1) : uin;
  if (!allDigits(digits)) return {};
  // "o0012" becomes "12"; "000" has no non-zero digit, so everything is erased and "" results.
  digits.erase(0, digits.find_first_not_of('0'));
  return digits;
}

int gtkOf(const std::string& key) {
  std::uint32_t hash = kGtkSeed;
  for (const char c : key) {
    // Only the first byte of a UTF-8 sequence counts, taken as signed.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    hash = hash * kGtkMultiplier + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  }
  // Clearing the top bit keeps the result a non-negative int.
  return static_cast<int>(hash & 0x7fffffffu);
}

std::string nowText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

Json pageOf(const Json& list, int pageNumber, int pageSize) {
  Json page = Json::array();
  if (!list.is_array()) return page;
  // Page 2 of size 10 takes items 10 to 19; a page past the end is empty.
  const std::size_t from = static_cast<std::size_t>(pageNumber - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = from; i < list.size() && i < from + static_cast<std::size_t>(pageSize); ++i) {
    page.push_back(list[i]);
  }
  return page;
}

std::optional<std::string> decipherFormValue(const std::string& value) {
  return decipherField(decodePercent(value));
}

}  // namespace portalsim
