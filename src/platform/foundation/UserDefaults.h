#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace foundation {

// Small values that outlive the process, kept in preferencesFile(). Changes
// live in memory until synchronize(). Every call may come from any thread.
// The values follow the data root: when LANXI_HOME names another folder
// than the one last read, the next call reads that folder's file.
class UserDefaults {
 public:
  using Date = std::chrono::system_clock::time_point;

  static UserDefaults& standard();

  // Nothing when the key is absent or holds no text.
  std::optional<std::string> stringForKey(const std::string& key) const;
  // Nothing removes the key.
  void setString(const std::string& key, std::optional<std::string> value);
  // Nothing when the key is absent or holds no date.
  std::optional<Date> dateForKey(const std::string& key) const;
  // Nothing removes the key.
  void setDate(const std::string& key, std::optional<Date> value);
  void removeObjectForKey(const std::string& key);

  // Writes every value to the file at once: a temporary file beside it,
  // readable by the owner only, renamed over the old one. False on failure.
  bool synchronize();
  // Drops what is in memory and reads the file of the current LANXI_HOME;
  // a missing or unreadable file gives no values.
  void reload();

 private:
  UserDefaults() = default;
  void loadIfNeeded() const;  // with mutex_ held
  void load(const std::string& path) const;

  mutable std::mutex mutex_;
  mutable std::string loadedPath_;
  mutable bool loaded_ = false;
  mutable Json values_ = Json::object();
};

}  // namespace foundation
