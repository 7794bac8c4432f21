#pragma once
#include <cstdint>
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

  // Every write of the draft, by any of these setters, counts one more,
  // kept beside its texts: a compose screen keeps the count it last read
  // or wrote, and its send tells by it, when it ends, whether a later
  // draft stands. A missing or unreadable count is 0, as a draft stored
  // before there was a count reads.
  std::uint64_t discloseDraftGeneration() const;
  // Who wrote the draft: the reader, leaving a compose screen (or an app
  // from before there was a source), or a send that ended without saving
  // its tip and kept its texts.
  enum class DraftSource { reader, send };
  DraftSource discloseDraftSource() const;
  // Writes both texts (nothing removes a key), the source and the next
  // count at once; returns that count.
  std::uint64_t setDiscloseDraft(std::optional<std::string> title, std::optional<std::string> content,
                                 DraftSource source = DraftSource::reader);

 private:
  UserDataCache() = default;
};
