/*
 * Keeps the tip draft, the font size and a list of tips being sent in the platform user defaults,
 * one string per key. Each draft write raises a stored generation count, so a caller can tell
 * whether the draft changed since it read it. A send is recorded under this run's random id and a
 * number before it starts, and it is dropped when it ends. Entries from other runs therefore mark
 * sends cut short, which keepTipsOfSendsCutShort turns back into the draft.
 */
#include "store/UserDataCache.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "platform/crypto/Random.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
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
// The tips on their way, a JSON list in the order their sends began.
constexpr const char* kSendingTipsKey = "discloseSendingTips";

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
  // Leftover text fails the end check: "14" gives 14, while "14px", " 14" or, for an unsigned
  // type, "-3" give nothing.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

std::uint64_t storedGeneration() { return wholeNumber<std::uint64_t>(get(kDraftGenerationKey)).value_or(0); }

// Writes the draft and its next count in memory; the caller synchronises.
std::uint64_t putDraft(std::optional<std::string> title, std::optional<std::string> content,
                       UserDataCache::DraftSource source) {
  // Raised from the stored count rather than from memory, so generations keep rising across runs.
  const std::uint64_t generation = storedGeneration() + 1;
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(kTitleKey, std::move(title));
  defaults.setString(kContentKey, std::move(content));
  defaults.setString(kDraftSourceKey, source == UserDataCache::DraftSource::send ? std::optional<std::string>(kSourceSend)
                                                                                 : std::nullopt);
  defaults.setString(kDraftGenerationKey, std::to_string(generation));
  return generation;
}

// Tells this run of the app from the runs that left sends on their way.
const std::string& thisRun() {
  // Made once per process from 8 random bytes, as 16 hex digits; nothing stores it, so the next
  // run gets another value.
  static const std::string run = [] {
    std::uint8_t bytes[8];
    crypto::randomBytes(bytes, sizeof bytes);
    return foundation::hexEncode(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
  }();
  return run;
}

// A list that cannot be read holds no tip.
foundation::Json sendingTips() {
  const auto stored = get(kSendingTipsKey);
  foundation::Json tips = stored ? foundation::parseJson(*stored) : foundation::Json::array();
  return tips.is_array() ? tips : foundation::Json::array();
}

// In memory; the caller synchronises.
void putSendingTips(const foundation::Json& tips) {
  // An empty list removes the key rather than storing an empty array.
  foundation::UserDefaults::standard().setString(
      kSendingTipsKey, tips.empty() ? std::nullopt
                                    : std::optional(tips.dump(-1, ' ', false, foundation::Json::error_handler_t::replace)));
}

// In memory; false when this run keeps no such send.
bool dropSendingTip(std::uint64_t send) {
  foundation::Json left = foundation::Json::array();
  bool dropped = false;
  for (auto& tip : sendingTips()) {
    const foundation::Json* number = foundation::member(tip, "send");
    // Only an entry of this run with the same unsigned number matches; an entry left by another
    // run is never dropped here, even with an equal number.
    const bool isIt = foundation::textMember(tip, "run") == thisRun() && number && number->is_number_unsigned() &&
                      number->get<std::uint64_t>() == send;
    dropped = dropped || isIt;
    if (!isIt) left.push_back(std::move(tip));
  }
  // The list is rewritten only when something matched, so ending the same send twice changes
  // nothing.
  if (dropped) putSendingTips(left);
  return dropped;
}

std::uint64_t generationOf(const foundation::Json& tip) {
  const foundation::Json* generation = foundation::member(tip, "generation");
  return generation && generation->is_number_unsigned() ? generation->get<std::uint64_t>() : 0;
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
  // Zero, negative or non-numeric settings fall back: "0" or "big" give kDefaultFontSize.
  return size && *size > 0 ? *size : kDefaultFontSize;
}

std::uint64_t UserDataCache::discloseDraftGeneration() const { return storedGeneration(); }

UserDataCache::DraftSource UserDataCache::discloseDraftSource() const {
  return get(kDraftSourceKey) == kSourceSend ? DraftSource::send : DraftSource::reader;
}

std::uint64_t UserDataCache::setDiscloseDraft(std::optional<std::string> title, std::optional<std::string> content,
                                              DraftSource source, std::optional<std::uint64_t> endingSend) {
  const std::uint64_t generation = putDraft(std::move(title), std::move(content), source);
  // Both changes are made in memory first and synchronised together below.
  if (endingSend) dropSendingTip(*endingSend);
  foundation::UserDefaults::standard().synchronize();
  return generation;
}

bool UserDataCache::discloseDraftWrittenSince(std::uint64_t generation) const {
  // Equal counts mean no draft write since the caller's. For example, a caller that read 5 gets
  // false while the count is still 5; at 6 it gets true when the title or content is non-empty.
  if (discloseDraftGeneration() == generation) return false;
  // An empty draft holds nothing to lose.
  return !discloseTitleStr().value_or("").empty() || !discloseContentStr().value_or("").empty();
}

bool UserDataCache::laterDiscloseDraftThan(std::uint64_t generation, const std::string& title,
                                           const std::string& content) const {
  // True only when the draft moved on and now differs; a later write that restored the same title
  // and content does not count as later.
  return discloseDraftWrittenSince(generation) &&
         (discloseTitleStr().value_or("") != title || discloseContentStr().value_or("") != content);
}

std::uint64_t UserDataCache::keepSendingTip(const std::string& title, const std::string& content,
                                            std::uint64_t generation) {
  // Together with thisRun, the number names one send, since lastSend_ lives only in memory.
  const std::uint64_t send = ++lastSend_;
  foundation::Json tips = sendingTips();
  tips.push_back(
      {{"run", thisRun()}, {"send", send}, {"title", title}, {"content", content}, {"generation", generation}});
  putSendingTips(tips);
  foundation::UserDefaults::standard().synchronize();
  return send;
}

void UserDataCache::endSendingTip(std::uint64_t send) {
  if (dropSendingTip(send)) foundation::UserDefaults::standard().synchronize();
}

std::vector<UserDataCache::CutShortTip> UserDataCache::keepTipsOfSendsCutShort() {
  const auto stored = get(kSendingTipsKey);
  // When nothing is stored, no send was on its way and nothing is written.
  if (!stored) return {};
  const foundation::Json tips = foundation::parseJson(*stored);
  foundation::Json ours = foundation::Json::array();
  std::vector<const foundation::Json*> cutShort;
  // An unreadable list skips this block, which leaves ours and cutShort empty; the rewrite below
  // then removes the stored text.
  if (tips.is_array()) {
    for (const auto& tip : tips) {
      if (foundation::textMember(tip, "run") == thisRun()) {
        ours.push_back(tip);
      } else {
        cutShort.push_back(&tip);
      }
    }
    // Only this run's own sends are on their way.
    if (cutShort.empty()) return {};
  }
  std::vector<CutShortTip> told;
  // Newest first. The first readable tip whose draft was not replaced becomes the draft again,
  // which raises the count, so an older tip is kept only if its text equals that draft. For
  // example, with tips A and B both at generation 4 and the stored count at 4, B is kept and the
  // count becomes 5, while A differs and is reported not kept.
  for (auto tip = cutShort.rbegin(); tip != cutShort.rend(); ++tip) {
    const foundation::Json* title = foundation::member(**tip, "title");
    const foundation::Json* content = foundation::member(**tip, "content");
    // An entry that cannot be read keeps nothing.
    if (!title || !content || !title->is_string() || !content->is_string()) continue;
    CutShortTip& readable = told.emplace_back(CutShortTip{title->get<std::string>(), content->get<std::string>()});
    // In memory, so that the draft and the tips that go are written as one.
    readable.kept = !laterDiscloseDraftThan(generationOf(**tip), readable.title, readable.content);
    if (readable.kept) putDraft(readable.title, readable.content, DraftSource::send);
  }
  // Entries of other runs, readable or not, leave storage in the same synchronise as the restored
  // draft.
  putSendingTips(ours);
  foundation::UserDefaults::standard().synchronize();
  std::reverse(told.begin(), told.end());
  return told;
}

void UserDataCache::setDiscloseTitleStr(std::optional<std::string> value) {
  // Rewrites the whole draft with the stored content, so the generation rises even when only the
  // title changes.
  setDiscloseDraft(std::move(value), discloseContentStr());
}
void UserDataCache::setDiscloseContentStr(std::optional<std::string> value) {
  setDiscloseDraft(discloseTitleStr(), std::move(value));
}
void UserDataCache::setDiscloseFontSizeStr(std::optional<std::string> value) {
  set(kFontSizeKey, std::move(value));
}
