#pragma once
#include <map>
#include <string>

namespace ui {

// The app's translated texts, keyed by the text the code uses: the table
// the app ships (resources/strings/Localizable.json), under any table
// installed at run time.
void setLocalizedStrings(std::map<std::string, std::string> table);
// The translation of the key (the installed table first, then the shipped
// one); without one, the default value, or the key itself when the default
// is empty.
std::string localizedString(const std::string& key, const std::string& defaultValue = {});

}  // namespace ui
