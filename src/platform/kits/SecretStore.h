#pragma once
#include <optional>
#include <string>

namespace kits {

// Small secrets (the login key) kept out of the user defaults: in the
// desktop's Secret Service when one answers, else in an owner-only file of
// the data root. LANXI_SECRET_STORE "file" or "service" forces one of them.
// Each data root has secrets of its own. Thread-safe.
class SecretStore {
 public:
  static bool store(const std::string& name, const std::string& value);
  static std::optional<std::string> read(const std::string& name);
  static bool remove(const std::string& name);
  // The file of the file form.
  static std::string filePath();
  // Whether the Secret Service is in use now.
  static bool usesSecretService();
};

}  // namespace kits
