#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // Several secrets stored, and others removed, as one write in the file
  // form, so a kill leaves all of them old or all new; the service stores
  // them one by one in the given order, then removes.
  static bool update(const std::vector<std::pair<std::string, std::string>>& stored,
                     const std::vector<std::string>& removed);
  // The file of the file form.
  static std::string filePath();
  // Whether the Secret Service is in use now.
  static bool usesSecretService();
};

}  // namespace kits
