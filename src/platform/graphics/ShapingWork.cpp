#include "platform/graphics/ShapingWork.h"

#include <pango/pango.h>

#include <cstdint>
#include <vector>

namespace graphics::detail {
namespace {

// What shaping a text costs, in kRunWeight-ths of one character of text
// that breaks often (Chinese prose took 1.1 to 1.4 µs a character at a
// list row's width on this machine, English 0.6 to 0.7): each character
// costs kRunWeight, and one more for every character since the last place a
// line may break, since the engine shapes what is left of a run without
// breaks again for each line it wraps (a run of one letter took 4.8 ms at
// 1,000 characters and 79 ms at 4,000), where text that breaks is near
// linear. Each paragraph costs kParagraphWork characters more, as the
// engine lays each out on its own (2,000 lines of a character each took
// 26 ms, and the cost of a line grows with their number); each change of
// script kScriptWork more, as the engine shapes each run of one script and
// its font on its own (a script to each character took 3.6 to 9 µs a
// character; a Latin word in every dozen Chinese characters costs
// nothing that shows); and a combining mark kMarkWork more (letters with
// eight marks each took twice as long as prose). With the bound, the
// costliest texts (a run of one letter or of spaces, tags, short lines,
// marks stacked, a script to each character) take 3 to 10 ms at a tip
// page's width, no longer than the most prose shaped (bench_text_bound).
constexpr std::size_t kRunWeight = 50;
constexpr std::size_t kParagraphWork = 15;
constexpr std::size_t kScriptWork = 4;
constexpr std::size_t kMarkWork = 1;
constexpr std::size_t kMostWork = kMostShapingWork * kRunWeight;
// Marks and joiners that could only be cut off their character are left
// out with it, as long as no more than this many characters go.
constexpr std::size_t kMostCharactersToACluster = 32;

// The work of a run of `characters` without a break.
constexpr std::size_t unbrokenWork(std::size_t characters) {
  return characters * kRunWeight + characters * (characters + 1) / 2;
}

// Counts the changes from one script to another along a text, a character
// at a time; characters of every script (spaces, digits, punctuation,
// marks) take the script they stand in.
class ScriptChanges {
 public:
  // Whether the character starts a run of another script.
  bool changesAt(gunichar c) {
    const GUnicodeScript script = g_unichar_get_script(c);
    if (script == G_UNICODE_SCRIPT_COMMON || script == G_UNICODE_SCRIPT_INHERITED ||
        script == G_UNICODE_SCRIPT_UNKNOWN)
      return false;
    const bool changes = script_ != G_UNICODE_SCRIPT_INVALID_CODE && script != script_;
    script_ = script;
    return changes;
  }

 private:
  GUnicodeScript script_ = G_UNICODE_SCRIPT_INVALID_CODE;
};

// A character's own work, beside that of the run it stands in.
std::size_t ownWork(gunichar c, bool startsParagraph, ScriptChanges& scripts) {
  std::size_t work = kRunWeight;
  if (startsParagraph) work += kParagraphWork * kRunWeight;
  else if (scripts.changesAt(c)) work += kScriptWork * kRunWeight;
  if (g_unichar_ismark(c)) work += kMarkWork * kRunWeight;
  return work;
}

// Whether a text fits the work whatever its breaks: as one unbroken run,
// with every paragraph's, change of script's and mark's cost.
bool fitsWithoutItsBreaks(std::string_view text) {
  std::size_t characters = 0, ownWorks = 0;
  ScriptChanges scripts;
  for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
    const gunichar c = g_utf8_get_char(at);
    ++characters;
    ownWorks += ownWork(c, c == '\n' || c == '\r', scripts) - kRunWeight;
    if (unbrokenWork(characters) + ownWorks > kMostWork) return false;
  }
  return true;
}

// The byte offset before the last `characters` code points of the text.
std::size_t beforeLastCharacters(std::string_view text, std::size_t characters) {
  std::size_t at = text.size();
  while (at > 0 && characters > 0) {
    --at;
    if ((static_cast<unsigned char>(text[at]) & 0xc0) != 0x80) --characters;
  }
  return at;
}

// A stretch of text with the engine's breaks and each character's work.
struct Stretch {
  explicit Stretch(std::string_view text)
      : count(static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())))),
        breaks(count + 1),
        work(count) {
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("zh-cn"),
                        breaks.data(), static_cast<int>(breaks.size()));
    std::size_t run = 0;
    ScriptChanges scripts;
    const char* at = text.data();
    for (std::size_t i = 0; i < count; ++i, at = g_utf8_next_char(at)) {
      run = breaks[i].is_line_break ? 1 : run + 1;
      work[i] = run + ownWork(g_utf8_get_char(at), breaks[i].is_mandatory_break, scripts);
    }
  }

  std::size_t count;
  std::vector<PangoLogAttr> breaks;
  std::vector<std::size_t> work;
};

}  // namespace

std::size_t afterCharacters(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const bool lead = (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80;
    if (lead && characters-- == 0) break;
  }
  return at;
}

std::size_t charactersWithinWork(std::string_view valid) {
  if (fitsWithoutItsBreaks(valid)) return SIZE_MAX;
  const std::string_view most = valid.substr(0, afterCharacters(valid, kMostShapingWork));
  const Stretch stretch(most);
  std::size_t work = 0, fitting = 0;
  for (; fitting < stretch.count; ++fitting) {
    work += stretch.work[fitting];
    if (work > kMostWork) break;
  }
  if (fitting == stretch.count && most.size() == valid.size()) return SIZE_MAX;
  for (std::size_t at = fitting; at > 0 && fitting - at < kMostCharactersToACluster; --at) {
    if (stretch.breaks[at].is_cursor_position) return at;
  }
  return fitting;
}

std::size_t startOfEndWithinWork(std::string_view valid) {
  if (fitsWithoutItsBreaks(valid)) return 0;
  // The ellipsis that stands before the end costs a character.
  constexpr std::size_t kBefore = kRunWeight + 1;
  const std::size_t from = beforeLastCharacters(valid, kMostShapingWork - 1);
  const std::string_view most = valid.substr(from);
  const Stretch stretch(most);
  // A character's run is counted from before where the end starts, and its
  // change of script from the one before it, which mostly comes to more
  // work than the end takes once it follows the ellipsis.
  std::size_t work = kBefore, first = stretch.count;
  while (first > 0 && work + stretch.work[first - 1] <= kMostWork) work += stretch.work[--first];
  if (first == 0 && from == 0) return 0;
  std::size_t start = first;
  while (start < stretch.count && start - first < kMostCharactersToACluster && !stretch.breaks[start].is_cursor_position)
    ++start;
  if (start == stretch.count || !stretch.breaks[start].is_cursor_position) start = first;
  return from + afterCharacters(most, start);
}

}  // namespace graphics::detail
