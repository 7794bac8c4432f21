/*
 * Checks that the launch texts format round-trips. Whatever parse reads from the fuzz bytes is
 * serialized with the same stamp and parsed again. The two readings must have equal counts of
 * texts and faces and equal fields entry by entry, or the run aborts.
 */
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/graphics/LaunchTexts.h"

namespace fuzz {

int fuzzLaunchTexts(const std::uint8_t* data, std::size_t size) {
  using graphics::detail::LaunchTexts;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const LaunchTexts::Measures read = LaunchTexts::parse(file, kLaunchTextsStamp);
  // What was read is written and read again alike.
  const LaunchTexts::Measures again = LaunchTexts::parse(LaunchTexts::serialize(read, kLaunchTextsStamp), kLaunchTextsStamp);
  // The counts are compared first, so the index loops below never read past the end of again.
  if (again.texts.size() != read.texts.size() || again.faces.size() != read.faces.size()) std::abort();
  for (std::size_t i = 0; i < read.texts.size(); ++i) {
    const auto& one = read.texts[i];
    const auto& other = again.texts[i];
    if (!(one.text == other.text && one.constraint == other.constraint && one.options == other.options &&
          one.size == other.size))
      std::abort();
  }
  for (std::size_t i = 0; i < read.faces.size(); ++i) {
    if (!(read.faces[i].font == again.faces[i].font && read.faces[i].metrics == again.faces[i].metrics)) std::abort();
  }
  return 0;
}

}  // namespace fuzz
