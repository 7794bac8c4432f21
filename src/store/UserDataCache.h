#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The process-wide preference store: the draft of the tip being written, the
// texts of tips on their way, and the font size of article and tip texts,
// kept in the standard user defaults. Nothing stored is kept here: every
// read goes to the defaults, every write is synchronised to disk at once,
// so that an app killed at any moment leaves each write whole or not at
// all. Main thread only.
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
  // count at once, and lets the kept texts of the send whose end this is
  // go in the same write; returns that count.
  std::uint64_t setDiscloseDraft(std::optional<std::string> title, std::optional<std::string> content,
                                 DraftSource source = DraftSource::reader,
                                 std::optional<std::uint64_t> endingSend = std::nullopt);

  // Whether the draft was written after the count and holds text: the
  // reader's work kept from elsewhere.
  bool discloseDraftWrittenSince(std::uint64_t generation) const;
  // Whether, besides, it holds other texts than these (the same texts saved
  // again are theirs): a later draft, which a send of these texts that ends
  // leaves as it is.
  bool laterDiscloseDraftThan(std::uint64_t generation, const std::string& title, const std::string& content) const;

  // A tip's texts are kept beside the draft while its send is on its way,
  // with the draft's count as its screen last read or wrote it, so that a
  // send the app's end cuts short leaves them as a failed send would.
  // Returns the send's number.
  std::uint64_t keepSendingTip(const std::string& title, const std::string& content, std::uint64_t generation);
  // The send has ended: its texts go.
  void endSendingTip(std::uint64_t send);
  // The texts of the sends that an earlier run of the app left on their way
  // become the draft where no later draft stands, as a send that failed
  // after the reader left keeps them; the send begun last goes first, so
  // that of two such tips the reader's latest stays. Then they all go.
  // This run's own sends are left on their way. Returns the readable ones,
  // in the order their sends began, each with whether it became the draft:
  // the reader is owed a word on every one, kept or not.
  struct CutShortTip {
    std::string title;
    std::string content;
    bool kept = false;
  };
  std::vector<CutShortTip> keepTipsOfSendsCutShort();

 private:
  UserDataCache() = default;

  std::uint64_t lastSend_ = 0;
};
