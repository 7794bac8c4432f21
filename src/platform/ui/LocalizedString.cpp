/*
 * Looks up translated texts in two tables. One is installed at run time and kept in a
 * function-local static. The other is read from the shipped JSON resource on the first lookup that
 * reaches it. localizedString tries the installed table, then the shipped one, then the default,
 * then the key.
 */
#include "platform/ui/LocalizedString.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace ui {

namespace {

using Table = std::map<std::string, std::string>;

Table& installed() {
  static Table strings;
  return strings;
}

// Read once; a file that does not parse leaves only the keys themselves.
const Table& shipped() {
  static const Table strings = [] {
    Table table;
    const std::string path = foundation::resourcePath("strings/Localizable.json");
    // Without a resource path the shipped table stays empty, and lookups fall through to the
    // default.
    if (path.empty()) return table;
    const auto json = foundation::Json::parse(foundation::readWholeFile(path).value_or(""), nullptr, false);
    if (!json.is_object()) {
      foundation::log("localized strings: " + path + " is not a JSON object");
      return table;
    }
    // Entries whose value is not a string are skipped.
    for (const auto& [key, value] : json.items())
      if (value.is_string()) table.emplace(key, value.get<std::string>());
    return table;
  }();
  return strings;
}

}  // namespace

// The new table replaces the installed one whole; nothing is merged.
void setLocalizedStrings(Table strings) { installed() = std::move(strings); }

std::string localizedString(const std::string& key, const std::string& defaultValue) {
  if (auto it = installed().find(key); it != installed().end()) return it->second;
  if (auto it = shipped().find(key); it != shipped().end()) return it->second;
  // For example, localizedString("Save") with no translation and no default returns "Save".
  return defaultValue.empty() ? key : defaultValue;
}

}  // namespace ui
