#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace foundation {
namespace {

// Changes stay in the process and never reach the C environment: setenv
// may move and free the environment's array while another thread's getenv
// (ours, or a library's on a thread of its own) walks it.
struct Changes {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> values;
};

// Never destroyed: a log line written while the program ends still reads it.
Changes& changes() {
  static auto* table = new Changes;
  return *table;
}

// The setting as it stands, empty when unset; the caller holds the lock.
std::string current(const Changes& table, const char* name) {
  if (const auto it = table.values.find(name); it != table.values.end()) return it->second;
  const char* value = std::getenv(name);
  return value ? value : std::string();
}

}  // namespace

std::string setting(const char* name, const char* defaultValue) {
  Changes& table = changes();
  std::lock_guard lock(table.mutex);
  std::string value = current(table, name);
  return value.empty() ? defaultValue : value;
}

void changeSetting(const char* name, const std::string& value) {
  Changes& table = changes();
  std::lock_guard lock(table.mutex);
  table.values[name] = value;
}

void changeSettingIfUnset(const char* name, const std::string& value) {
  Changes& table = changes();
  std::lock_guard lock(table.mutex);
  if (current(table, name).empty()) table.values[name] = value;
}

}  // namespace foundation
