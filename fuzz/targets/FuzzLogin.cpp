#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "api/MemFacade.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "shell/LoginDefaults.h"

namespace fuzz {

namespace {

struct Login {
  std::string uin, number, avatar, nickName, key, oldNumber;
  bool operator==(const Login&) const = default;
};

Login restored() {
  LoginDefaults::restore();
  const MemFacade& facade = MemFacade::shareInstance();
  return {facade.m_uin, facade.m_vexoNum, facade.Vexourl, facade.VexoNickName, facade.m_key, facade.old_vexoNumber};
}

// The two files as they are now.
std::string loginFiles() {
  const std::string secrets = foundation::readWholeFile(kits::SecretStore::filePath()).value_or("");
  const std::size_t length = std::min<std::size_t>(secrets.size(), 0xffff);
  return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xff)} + secrets.substr(0, length) +
         foundation::readWholeFile(foundation::preferencesFile()).value_or("");
}

}  // namespace

std::vector<std::string> loginSeeds() {
  foundation::changeSetting("LANXI_SECRET_STORE", "file");
  MemFacade& facade = MemFacade::shareInstance();
  facade.m_uin = "o0012345678";
  facade.m_vexoNum = "12345678";
  facade.Vexourl = "http://127.0.0.1:8765/media/avatar_1.png";
  facade.VexoNickName = "岚汐读者";
  facade.m_key = "0123456789abcdef";
  LoginDefaults::saveLogin();
  std::vector<std::string> files{loginFiles()};
  // A logout killed after its record was written, before the defaults.
  kits::SecretStore::update({{LoginDefaults::kSecretLoginName, R"({"old_vexoNumber": "12345678"})"}},
                            {LoginDefaults::kSecretKeyName});
  files.push_back(loginFiles());
  LoginDefaults::saveLogout();
  files.push_back(loginFiles());
  // An older version's login, its key in clear text in the defaults.
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(LoginDefaults::kNum, "12345678");
  defaults.setString(LoginDefaults::kKey, "0123456789abcdef");
  defaults.synchronize();
  files.push_back(loginFiles());
  return files;
}

int fuzzLogin(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(data[0] << 8 | data[1]), bytes.size());
  foundation::changeSetting("LANXI_SECRET_STORE", "file");
  writeStoredFile(kits::SecretStore::filePath(), bytes.substr(0, length));
  writeStoredFile(foundation::preferencesFile(), bytes.substr(length));
  foundation::UserDefaults::standard().reload();
  const Login first = restored();
  // A key goes with an account or not at all, and the files the repair
  // leaves need none again: the next launch finds the same login.
  if (first.number.empty() && !first.key.empty()) std::abort();
  if (!(restored() == first)) std::abort();
  return 0;
}

}  // namespace fuzz
