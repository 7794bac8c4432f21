#pragma once
#include <map>
#include <string>

namespace ui {

// The app's table of translated texts, keyed by the text the code uses.
// Empty unless a translation is installed.
void setLocalizedStrings(std::map<std::string, std::string> table);

// The translation of the key; without one, the default value, or the key
// itself when the default is empty.
std::string localizedString(const std::string& key, const std::string& defaultValue = {});

}  // namespace ui
