/*
 * Keeps named secrets in one of two places: the desktop's Secret Service through libsecret, keyed
 * by home directory and name, or a JSON object file under the home directory. useService picks the
 * form on every call, from LANXI_SECRET_STORE or, by default, from whether a Secret Service
 * answered the once-per-process probe. read and update hold one process-wide mutex, and store and
 * remove go through update, so reads and rewrites of the file never interleave within the process.
 * The file form rewrites the whole file atomically and deletes it when the last secret goes.
 */
#include "platform/kits/SecretStore.h"

#include <libsecret/secret.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

namespace kits {

namespace {

std::mutex& lock() {
  static std::mutex mutex;
  return mutex;
}

// Items match on two string attributes, home and name, so one name under two homes gives two
// separate secrets. The nullptr entry ends the attribute list.
const SecretSchema* schema() {
  static const SecretSchema schema = {"lanxi.SecretStore",
                                      SECRET_SCHEMA_NONE,
                                      {{"home", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Asked once per process: whether a Secret Service answers on the session bus.
bool serviceAnswers() {
  // The result is cached in a static, so a service that starts or stops later is not seen in this
  // process. With no session bus address, no connection is tried.
  static const bool answers = [] {
    if (foundation::setting("DBUS_SESSION_BUS_ADDRESS", "").empty()) return false;
    GError* error = nullptr;
    // The service is opened only to learn that it exists and is released at once. Any failure
    // counts as no service.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    if (!service) return false;
    g_object_unref(service);
    return true;
  }();
  return answers;
}

bool useService() {
  const std::string choice = foundation::setting("LANXI_SECRET_STORE", "auto");
  if (choice == "file") return false;
  if (choice == "service") return true;
  // Any other value, "auto" included, falls back to the probe.
  return serviceAnswers();
}

// Returns true when there was no error. Otherwise it logs the failure, frees the error and returns
// false, so callers can chain it.
bool reportError(GError* error, const char* what) {
  if (!error) return true;
  // The message names the failure, never the secret.
  foundation::log(std::string("secret store: ") + what + " failed: " + error->message);
  g_error_free(error);
  return false;
}

std::string folder() { return std::filesystem::path(SecretStore::filePath()).parent_path().string(); }

foundation::Json readFile() {
  // A write killed halfway leaves a temporary holding every secret.
  foundation::sweepTemporaries(folder());
  const auto text = foundation::readWholeFile(SecretStore::filePath());
  // A missing file, or one whose JSON is not an object, reads as holding no secrets.
  if (!text) return foundation::Json::object();
  auto json = foundation::parseJson(*text);
  return json.is_object() ? json : foundation::Json::object();
}

bool writeFile(const foundation::Json& secrets) {
  // With no secrets left, the file is removed; a file that is already gone counts as removed.
  if (secrets.empty()) {
    const bool removed = ::unlink(SecretStore::filePath().c_str()) == 0 || errno == ENOENT;
    if (!removed) foundation::log("secret store: the file could not be removed");
    return removed;
  }
  foundation::createdPrivateFolder(folder());
  // The file gets mode 0600 through an atomic write; a temporary left behind by a killed write is
  // swept by readFile.
  if (!foundation::writeFileAtomically(SecretStore::filePath(), secrets.dump(), 0600)) {
    foundation::log("secret store: the file could not be written");
    return false;
  }
  return true;
}

}  // namespace

std::string SecretStore::filePath() { return foundation::homeDirectory() + "/Library/Secrets/secrets.json"; }

bool SecretStore::usesSecretService() { return useService(); }

bool SecretStore::store(const std::string& name, const std::string& value) { return update({{name, value}}, {}); }

std::optional<std::string> SecretStore::read(const std::string& name) {
  std::lock_guard guard(lock());
  if (useService()) {
    GError* error = nullptr;
    const std::string home = foundation::homeDirectory();
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "home", home.c_str(), "name", name.c_str(),
                                               nullptr);
    // A lookup with no match gives null and no error, so a missing secret is std::nullopt and is
    // not logged.
    if (!reportError(error, "read") || !found) return std::nullopt;
    std::string value(found);
    secret_password_free(found);
    return value;
  }
  const foundation::Json secrets = readFile();
  const auto it = secrets.find(name);
  // A value under the name that is not text is treated as missing.
  if (it == secrets.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool SecretStore::remove(const std::string& name) { return update({}, {name}); }

bool SecretStore::update(const std::vector<std::pair<std::string, std::string>>& stored,
                         const std::vector<std::string>& removed) {
  std::lock_guard guard(lock());
  if (useService()) {
    const std::string home = foundation::homeDirectory();
    bool done = true;
    for (const auto& [name, value] : stored) {
      GError* error = nullptr;
      // The label is "lanxi " plus the name; lookups match on the attributes, not on the label.
      secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, ("lanxi " + name).c_str(), value.c_str(),
                                 nullptr, &error, "home", home.c_str(), "name", name.c_str(), nullptr);
      // reportError runs before the && test, so every failure is logged and freed and later items
      // still run. If storing a succeeds and b fails, a stays stored and the call returns false.
      done = reportError(error, "store") && done;
    }
    for (const auto& name : removed) {
      GError* error = nullptr;
      secret_password_clear_sync(schema(), nullptr, &error, "home", home.c_str(), "name", name.c_str(), nullptr);
      done = reportError(error, "remove") && done;
    }
    return done;
  }
  foundation::Json secrets = readFile();
  // Comparing with the copy skips a needless write: removing a name that is absent returns true
  // without touching the file.
  const foundation::Json before = secrets;
  for (const auto& [name, value] : stored) secrets[name] = value;
  for (const auto& name : removed) secrets.erase(name);
  return secrets == before || writeFile(secrets);
}

}  // namespace kits
