/*
 * Keeps the text sizes and face metrics a launch measured in one JSON file, and answers the next
 * launch from them. read loads and checks the file under the mutex and opens the store. size and
 * metrics answer from it and mark each entry they return as asked, while recordSize and
 * recordMetrics add entries up to fixed caps. keep closes the store and, only when something new
 * was recorded, rewrites the file with just the asked entries. The file's stamp must equal
 * currentStamp's for any entry to be read, so a changed program file, library version, font
 * configuration or font folder discards the whole file.
 */
#include "platform/graphics/LaunchTexts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pango.h>
#include <sys/stat.h>

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/graphics/TextLayout.h"

namespace graphics::detail {
namespace {

using foundation::Json;

// A first frame measures a few texts; a launch whose first frame is full of
// long ones keeps the first of them.
constexpr std::size_t kMostTexts = 128;
constexpr std::size_t kMostFaces = 32;
// recordSize leaves out texts longer than this many bytes; they are measured each launch instead.
constexpr std::size_t kLongestText = 1024;

// Identifies a file by device, inode, size and modification time to the nanosecond, so a replaced
// or rewritten file gives another stamp; a file that cannot be stat'ed gives "none".
std::string fileStamp(const std::string& path) {
  struct stat about {};
  if (stat(path.c_str(), &about) != 0) return "none";
  return std::to_string(about.st_dev) + ':' + std::to_string(about.st_ino) + ':' + std::to_string(about.st_size) +
         ':' + std::to_string(about.st_mtim.tv_sec) + '.' + std::to_string(about.st_mtim.tv_nsec);
}

// The folders the font configuration reads faces from: a face added,
// replaced or removed changes its folder's time.
std::string fontFoldersStamp(std::string_view config) {
  std::string stamp;
  constexpr std::string_view kOpen = "<dir>", kClose = "</dir>";
  // Finds each <dir>...</dir> by plain text search, not XML parsing, and stamps the text between
  // the tags as a path; an opening tag with no closing one ends the scan. For
  // <dir>/a</dir><dir>/b</dir> the result is a space and the stamp of /a, then a space and the
  // stamp of /b.
  for (std::size_t from = config.find(kOpen); from != std::string_view::npos; from = config.find(kOpen, from)) {
    from += kOpen.size();
    const std::size_t end = config.find(kClose, from);
    if (end == std::string_view::npos) break;
    stamp += ' ' + fileStamp(std::string(config.substr(from, end - from)));
  }
  return stamp;
}

Json fontJson(const Font& font) { return Json::array({font.family(), font.pointSize(), font.isBold(), font.isItalic()}); }

Json colorJson(const Color& color) { return Json::array({color.red, color.green, color.blue, color.alpha}); }

// Writes seven fields in the order readText reads them back: text, font, line spacing, runs,
// constraint, options and measured size. Each run is [location, length, colour or null, font or
// null]. Changing one order without the other makes every entry malformed, and parse drops those.
Json textJson(const LaunchTexts::MeasuredText& measured) {
  Json runs = Json::array();
  for (const TextRun& run : measured.text.runs) {
    runs.push_back(Json::array({run.location, run.length, run.color ? colorJson(*run.color) : Json(),
                                run.font ? fontJson(*run.font) : Json()}));
  }
  const TextOptions& options = measured.options;
  return Json::array({measured.text.text, fontJson(measured.text.font), measured.text.lineSpacing, std::move(runs),
                      Json::array({measured.constraint.width, measured.constraint.height}),
                      Json::array({static_cast<int>(options.alignment), static_cast<int>(options.lineBreak),
                                   options.numberOfLines}),
                      Json::array({measured.size.width, measured.size.height})});
}

// The readers below throw on a value of the wrong shape (JSON's own type
// errors among them).
[[noreturn]] void malformed() { throw std::invalid_argument("not what the file holds"); }

// Checks on every call that list is an array of exactly count elements, so after one such call its
// callers may index it directly; a shorter, longer or non-array value throws.
const Json& at(const Json& list, std::size_t index, std::size_t count) {
  if (!list.is_array() || list.size() != count) malformed();
  return list[index];
}

Color readColor(const Json& json) {
  return {at(json, 0, 4).get<double>(), at(json, 1, 4).get<double>(), at(json, 2, 4).get<double>(),
          at(json, 3, 4).get<double>()};
}

Size readSize(const Json& json) { return {at(json, 0, 2).get<double>(), at(json, 1, 2).get<double>()}; }

// Whole numbers only, in the type's range: a fraction or an out-of-range
// number would not convert.
template <typename Integer>
Integer readInteger(const Json& json) {
  // A number held as unsigned is read as 64-bit unsigned, a signed one as 64-bit signed, and
  // either is kept only when it fits Integer. For example, -1 read as std::size_t fails in_range
  // and throws.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (std::in_range<Integer>(value)) return static_cast<Integer>(value);
  } else if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (std::in_range<Integer>(value)) return static_cast<Integer>(value);
  }
  malformed();
}

template <typename Enum>
Enum readEnum(const Json& json, Enum last) {
  // Only 0 through last's value is accepted; anything outside that throws.
  const int value = readInteger<int>(json);
  if (value < 0 || value > static_cast<int>(last)) malformed();
  return static_cast<Enum>(value);
}

Font readFont(const Json& json) {
  return LaunchTexts::fontOf(at(json, 0, 4).get<std::string>(), at(json, 1, 4).get<double>(),
                             at(json, 2, 4).get<bool>(), at(json, 3, 4).get<bool>());
}

LaunchTexts::MeasuredText readText(const Json& json) {
  constexpr std::size_t kFields = 7;
  LaunchTexts::MeasuredText measured;
  measured.text.text = at(json, 0, kFields).get<std::string>();
  measured.text.font = readFont(at(json, 1, kFields));
  measured.text.lineSpacing = at(json, 2, kFields).get<double>();
  const Json& runs = at(json, 3, kFields);
  if (!runs.is_array()) malformed();
  for (const Json& run : runs) {
    TextRun read{readInteger<std::size_t>(at(run, 0, 4)), readInteger<std::size_t>(at(run, 1, 4)), std::nullopt,
                 std::nullopt};
    // at(run, 0, 4) above has checked that the run holds four entries, so these indexes exist;
    // null leaves the optional empty, as textJson writes an absent one.
    if (!run[2].is_null()) read.color = readColor(run[2]);
    if (!run[3].is_null()) read.font = readFont(run[3]);
    measured.text.runs.push_back(std::move(read));
  }
  measured.constraint = readSize(at(json, 4, kFields));
  const Json& options = at(json, 5, kFields);
  measured.options.alignment = readEnum(at(options, 0, 3), TextAlignment::Natural);
  measured.options.lineBreak = readEnum(at(options, 1, 3), LineBreakMode::TruncateMiddle);
  measured.options.numberOfLines = readInteger<int>(at(options, 2, 3));
  measured.size = readSize(at(json, 6, kFields));
  return measured;
}

}  // namespace

LaunchTexts& LaunchTexts::shared() {
  // Made on the heap and never deleted, so no destructor runs for it at exit.
  static LaunchTexts* texts = new LaunchTexts;
  return *texts;
}

std::string LaunchTexts::currentStamp() {
  // A missing or unreadable configuration gives an empty stamp, which read takes as a reason not
  // to open the store.
  const std::string config = foundation::resourcePath("fonts/fonts.conf");
  if (config.empty()) return {};
  const auto configText = foundation::readWholeFile(config);
  if (!configText) return {};
  // Joins the program file's stamp, the text libraries' run-time versions, each font folder's
  // stamp and, after a newline, the whole configuration text, so a change to any of them makes a
  // different stamp.
  return "program " + fileStamp("/proc/self/exe") + " pango " + pango_version_string() + " harfbuzz " +
         hb_version_string() + " cairo " + cairo_version_string() + " fontconfig " + std::to_string(FcGetVersion()) +
         " fonts" + fontFoldersStamp(*configText) + "\n" + *configText;
}

LaunchTexts::Measures LaunchTexts::parse(std::string_view file, std::string_view stamp) {
  const Json json = foundation::parseJson(file);
  Measures measures;
  // An empty stamp never matches, so no file is read when the stamp could not be made; a file of
  // another shape or stamp gives empty measures.
  if (stamp.empty() || !json.is_object() || foundation::textMember(json, "stamp") != stamp) return measures;
  const Json* texts = foundation::member(json, "texts");
  const Json* faces = foundation::member(json, "faces");
  if (!texts || !texts->is_array() || !faces || !faces->is_array()) return measures;
  // An entry of another shape is left out, and only it: a size without end
  // is written as null.
  for (const Json& text : *texts) {
    // The caps hold on reading too, so a file with more entries still yields at most kMostTexts
    // texts and kMostFaces faces.
    if (measures.texts.size() == kMostTexts) break;
    try {
      measures.texts.push_back(readText(text));
    } catch (const std::exception&) {
    }
  }
  for (const Json& face : *faces) {
    if (measures.faces.size() == kMostFaces) break;
    try {
      // A face entry is [font, ascent, descent], as serialize writes it.
      measures.faces.push_back({readFont(at(face, 0, 3)), {at(face, 1, 3).get<double>(), at(face, 2, 3).get<double>()}});
    } catch (const std::exception&) {
    }
  }
  return measures;
}

std::string LaunchTexts::serialize(const Measures& measures, std::string_view stamp) {
  Json texts = Json::array(), faces = Json::array();
  for (const MeasuredText& text : measures.texts) texts.push_back(textJson(text));
  for (const MeasuredFace& face : measures.faces) {
    faces.push_back(Json::array({fontJson(face.font), face.metrics.ascent, face.metrics.descent}));
  }
  const Json file = {{"stamp", stamp}, {"texts", std::move(texts)}, {"faces", std::move(faces)}};
  // A text that is not UTF-8 is kept with replacement characters: it will
  // not be asked for again, but neither does it lose the rest.
  return file.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void LaunchTexts::read(const std::string& path, const std::string& stamp) {
  // The file is read before the lock is taken, so other callers are not held up by the read.
  // measuredNew_ starts false, so a launch that records nothing never rewrites the file.
  const auto file = foundation::readWholeFile(path);
  std::lock_guard lock(mutex_);
  path_ = path;
  stamp_ = stamp;
  measures_ = file ? parse(*file, stamp) : Measures{};
  measuredNew_ = false;
  open_ = !stamp.empty();
}

std::optional<Size> LaunchTexts::size(const AttributedText& text, Size constraint, const TextOptions& options) {
  // Checked without the lock to skip the mutex while closed; if keep closes the store meanwhile,
  // it has emptied the measures, so the loop finds nothing.
  if (!open_) return std::nullopt;
  std::lock_guard lock(mutex_);
  for (MeasuredText& measured : measures_.texts) {
    // The first match wins; a later duplicate read from the file is never marked asked, so keep
    // drops it.
    if (measured.constraint == constraint && measured.options == options && laysOutAlike(measured.text, text)) {
      measured.asked = true;
      return measured.size;
    }
  }
  return std::nullopt;
}

std::optional<FaceMetrics> LaunchTexts::metrics(const Font& font) {
  if (!open_) return std::nullopt;
  std::lock_guard lock(mutex_);
  for (MeasuredFace& face : measures_.faces) {
    if (face.font == font) {
      face.asked = true;
      return face.metrics;
    }
  }
  return std::nullopt;
}

void LaunchTexts::recordSize(const AttributedText& text, Size constraint, const TextOptions& options, Size size) {
  // open_ is checked again under the lock because keep may close the store between the first check
  // and the lock, and a record made after that would go into measures keep has already emptied.
  if (!open_ || text.text.size() > kLongestText) return;
  std::lock_guard lock(mutex_);
  if (!open_ || measures_.texts.size() >= kMostTexts) return;
  // A recorded entry counts as asked, so keep writes it.
  measures_.texts.push_back({text, constraint, options, size, true});
  measuredNew_ = true;
}

void LaunchTexts::recordMetrics(const Font& font, FaceMetrics metrics) {
  if (!open_) return;
  std::lock_guard lock(mutex_);
  if (!open_ || measures_.faces.size() >= kMostFaces) return;
  measures_.faces.push_back({font, metrics, true});
  measuredNew_ = true;
}

void LaunchTexts::keep() {
  std::string bytes;
  std::string path;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    open_ = false;
    // Only a launch that recorded something rewrites the file. It then drops the entries this
    // launch never asked for, so the file holds what this launch looked up plus what it recorded.
    if (measuredNew_) {
      std::erase_if(measures_.texts, [](const MeasuredText& text) { return !text.asked; });
      std::erase_if(measures_.faces, [](const MeasuredFace& face) { return !face.asked; });
      bytes = serialize(measures_, stamp_);
      path = path_;
    }
    // Emptied in every case, which frees the measures and leaves later lookups nothing to find.
    measures_ = {};
  }
  // Written outside the lock, readable and writable by the owner only. bytes stays empty when
  // nothing new was measured, since a serialized file always holds at least its braces.
  if (!bytes.empty()) foundation::writeFileAtomically(path, bytes, 0600);
}

}  // namespace graphics::detail
