#include "shell/LoginDefaults.h"

#include <string>

#include "api/MemFacade.h"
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
  if (!kits::SecretStore::store(kSecretKeyName, facade.m_key)) {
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
  defaults.setString(kOldNumber, facade.old_vexoNumber);
  for (const auto& [key, field] : kLoginFields) facade.*field = std::string();
  facade.m_key.clear();
  saveFields(defaults, facade);
  if (!kits::SecretStore::remove(kSecretKeyName)) foundation::log("login defaults: the login key could not be removed");
  synchronize(defaults);
}

void LoginDefaults::restore() {
  MemFacade& facade = MemFacade::shareInstance();
  auto& defaults = foundation::UserDefaults::standard();
  for (const auto& [key, field] : kLoginFields) facade.*field = defaults.stringForKey(key).value_or(std::string());
  facade.old_vexoNumber = defaults.stringForKey(kOldNumber).value_or(std::string());
  facade.m_key = restoredKey(defaults);
}
