#pragma once
#include <optional>
#include <string>

// The process-wide preference store: the draft of the tip being written and
// the font size of article and tip texts, kept in the standard user defaults.
// Nothing is kept here: every read goes to the defaults, every write is
// synchronised to disk at once.
class UserDataCache {
 public:
  static UserDataCache& sharedInstance();

  // Nothing when the key is absent or holds no text.
  std::optional<std::string> discloseTitleStr() const;
  std::optional<std::string> discloseContentStr() const;
  // "20", "22", "24" or "26" as the settings store it.
  std::optional<std::string> discloseFontSizeStr() const;
  // The font size every reader of the preference applies: the stored
  // positive whole number, else (none, empty, "24px", "abc", "0") the
  // default.
  static constexpr int kDefaultFontSize = 20;
  int fontSize() const;

  // Nothing removes the key.
  void setDiscloseTitleStr(std::optional<std::string> value);
  void setDiscloseContentStr(std::optional<std::string> value);
  void setDiscloseFontSizeStr(std::optional<std::string> value);

 private:
  UserDataCache() = default;
};
