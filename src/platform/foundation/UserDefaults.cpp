/*
 * Keeps the preferences as one JSON object in memory, read lazily from preferencesFile() under the
 * mutex and written back whole by synchronize. Every accessor first calls loadIfNeeded, which
 * reads the file again whenever preferencesFile() names a different file from the one loaded, so
 * the values follow the data root. Changes not yet synchronized are lost on such a switch or on
 * reload.
 */
#include "platform/foundation/UserDefaults.h"

#include <filesystem>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace foundation {
namespace {

// A date is kept as {"date": nanoseconds since the epoch}, so that it reads
// back exactly and never passes for a text.
constexpr const char* kDateKey = "date";

}  // namespace

UserDefaults& UserDefaults::standard() {
  static UserDefaults defaults;
  return defaults;
}

void UserDefaults::load(const std::string& path) const {
  loadedPath_ = path;
  loaded_ = true;
  // Cleared first, so a missing or unreadable file leaves nothing from the file read before.
  values_ = Json::object();
  sweepTemporaries(std::filesystem::path(path).parent_path().string());
  const auto text = readWholeFile(path);
  // A file that cannot be read gives no values and writes no log line.
  if (!text) return;
  Json parsed = parseJson(*text);
  if (parsed.is_object()) {
    values_ = std::move(parsed);
  } else {
    log("user defaults: " + path + " is unreadable; starting empty");
  }
}

void UserDefaults::loadIfNeeded() const {
  std::string path = preferencesFile();
  if (!loaded_ || path != loadedPath_) load(path);
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void UserDefaults::setString(const std::string& key, std::optional<std::string> value) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (value) {
    values_[key] = std::move(*value);
  } else {
    values_.erase(key);
  }
}

std::optional<UserDefaults::Date> UserDefaults::dateForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_object()) return std::nullopt;
  auto date = it->find(kDateKey);
  if (date == it->end() || !date->is_number_integer()) return std::nullopt;
  // The stored nanoseconds are converted to the clock's tick with duration_cast, which truncates
  // where the tick is coarser.
  return Date(std::chrono::duration_cast<Date::duration>(
      std::chrono::nanoseconds(date->get<std::int64_t>())));
}

void UserDefaults::setDate(const std::string& key, std::optional<Date> value) {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  if (value) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(value->time_since_epoch());
    values_[key] = Json{{kDateKey, static_cast<std::int64_t>(ns.count())}};
  } else {
    values_.erase(key);
  }
}

// Goes through setString, so a date or any other value under the key is erased too.
void UserDefaults::removeObjectForKey(const std::string& key) { setString(key, std::nullopt); }

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  loadIfNeeded();
  // Texts that are not UTF-8 are written with replacement characters rather
  // than failing the whole file.
  std::string text = values_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // The folder is made before the write so that it exists; the file written is the one
  // loadIfNeeded just made current.
  createdPrivateFolder(std::filesystem::path(loadedPath_).parent_path().string());
  if (writeFileAtomically(loadedPath_, text, 0600)) return true;
  log("user defaults: could not write " + loadedPath_);
  return false;
}

void UserDefaults::reload() {
  std::lock_guard lock(mutex_);
  // Reads the file even when the path has not changed, unlike loadIfNeeded.
  load(preferencesFile());
}

}  // namespace foundation
