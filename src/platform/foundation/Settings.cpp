#include "platform/foundation/Settings.h"

#include <cstdlib>

namespace foundation {

std::string setting(const char* name, const char* defaultValue) {
  const char* value = std::getenv(name);
  return value && *value ? value : defaultValue;
}

}  // namespace foundation
