#include "shell/LoginDefaults.h"

#include <optional>
#include <string>

#include "api/MemFacade.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"

namespace {

// The login's keys besides the login key, in the order a login writes them.
struct LoginField {
  const char* key;
  std::string MemFacade::*field;
};

constexpr LoginField kLoginFields[] = {
    {LoginDefaults::kUin, &MemFacade::m_uin},
    {LoginDefaults::kNum, &MemFacade::m_vexoNum},
    {LoginDefaults::kUrl, &MemFacade::Vexourl},
    {LoginDefaults::kNickName, &MemFacade::VexoNickName},
};

void saveFields(foundation::UserDefaults& defaults, const MemFacade& facade) {
  for (const auto& [key, field] : kLoginFields) defaults.setString(key, facade.*field);
  // The key itself is kept in the secret store; the default only keeps its place.
  defaults.setString(LoginDefaults::kKey, std::string());
}

void clearFields(MemFacade& facade) {
  for (const auto& [key, field] : kLoginFields) facade.*field = std::string();
  facade.m_key.clear();
}

std::string recordOf(const MemFacade& facade) {
  foundation::Json record = foundation::Json::object();
  for (const auto& [key, field] : kLoginFields) record[key] = facade.*field;
  return record.dump();
}

// The record in the secret store, when one is there and whole.
std::optional<foundation::Json> savedRecord() {
  const auto text = kits::SecretStore::read(LoginDefaults::kSecretLoginName);
  if (!text) return std::nullopt;
  auto record = foundation::parseJson(*text);
  if (!record.is_object()) return std::nullopt;
  return record;
}

void synchronize(foundation::UserDefaults& defaults) {
  if (!defaults.synchronize()) foundation::log("login defaults: could not be written");
}

std::string restoredKey(foundation::UserDefaults& defaults) {
  const std::string clear = defaults.stringForKey(LoginDefaults::kKey).value_or(std::string());
  if (clear.empty()) return kits::SecretStore::read(LoginDefaults::kSecretKeyName).value_or(std::string());
  // Left in clear text by an older version: the clear copy goes only once the
  // store has it, so the reader stays logged in either way.
  if (kits::SecretStore::store(LoginDefaults::kSecretKeyName, clear)) {
    defaults.setString(LoginDefaults::kKey, std::string());
    synchronize(defaults);
  } else {
    foundation::log("login defaults: the login key could not be moved to the secret store");
  }
  return clear;
}

}  // namespace

void LoginDefaults::saveLogin() {
  MemFacade& facade = MemFacade::shareInstance();
  // The record goes last, so that the service form, which writes one entry
  // at a time, has the key in place before the login counts.
  if (!kits::SecretStore::update({{kSecretKeyName, facade.m_key}, {kSecretLoginName, recordOf(facade)}}, {})) {
    foundation::log("login defaults: the login key could not be kept");
  }
  auto& defaults = foundation::UserDefaults::standard();
  saveFields(defaults, facade);
  synchronize(defaults);
}

void LoginDefaults::saveLogout() {
  MemFacade& facade = MemFacade::shareInstance();
  auto& defaults = foundation::UserDefaults::standard();
  facade.old_vexoNumber = facade.m_vexoNum;
  clearFields(facade);
  // The key goes and the record turns into the logout in one write; a launch
  // after a kill before the defaults are emptied finishes the logout.
  const foundation::Json logout{{kOldNumber, facade.old_vexoNumber}};
  if (!kits::SecretStore::update({{kSecretLoginName, logout.dump()}}, {kSecretKeyName})) {
    foundation::log("login defaults: the login key could not be removed");
  }
  defaults.setString(kOldNumber, facade.old_vexoNumber);
  saveFields(defaults, facade);
  synchronize(defaults);
  if (!kits::SecretStore::remove(kSecretLoginName)) foundation::log("login defaults: the logout could not be finished");
}

void LoginDefaults::restore() {
  MemFacade& facade = MemFacade::shareInstance();
  auto& defaults = foundation::UserDefaults::standard();
  if (const auto record = savedRecord()) {
    if (record->contains(kOldNumber)) {
      // A logout was killed halfway: it ends now.
      clearFields(facade);
      defaults.setString(kOldNumber, foundation::textMember(*record, kOldNumber));
      saveFields(defaults, facade);
      synchronize(defaults);
      kits::SecretStore::remove(kSecretLoginName);
    } else {
      // The defaults may still hold what was there before the login's write.
      bool mended = false;
      for (const auto& [key, field] : kLoginFields) {
        const std::string saved = foundation::textMember(*record, key);
        if (defaults.stringForKey(key) == saved) continue;
        defaults.setString(key, saved);
        mended = true;
      }
      if (mended) synchronize(defaults);
    }
  }
  for (const auto& [key, field] : kLoginFields) facade.*field = defaults.stringForKey(key).value_or(std::string());
  facade.old_vexoNumber = defaults.stringForKey(kOldNumber).value_or(std::string());
  facade.m_key = restoredKey(defaults);
  if (facade.m_vexoNum.empty() && !facade.m_key.empty()) {
    // A key nobody's account goes with (a login killed before its record).
    facade.m_key.clear();
    kits::SecretStore::remove(kSecretKeyName);
  }
}
