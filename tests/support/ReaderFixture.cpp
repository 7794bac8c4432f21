/*
 * Sets up a reader's device. harness_ is declared before sim_, so it is built first and resets
 * process state before the simulator starts and the portal settings point at it. It is also
 * destroyed last, after the simulator stops. The login helpers write the facade's login fields and
 * the saved defaults directly.
 */
#include "support/ReaderFixture.h"

#include "api/MemFacade.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "platform/kits/StandInApps.h"
#include "shell/LoginDefaults.h"

namespace harness {

Reader::Reader(graphics::Size screen, AppHarness::Clock clock) : harness_(screen, clock) {
  // A positive return from start counts as listening.
  started_ = sim_.start() > 0;
  foundation::changeSetting("LANXI_API_BASE_URL", sim_.apiBaseUrl());
  foundation::changeSetting("LANXI_COMMENT_BASE_URL", sim_.commentBaseUrl());
  foundation::changeSetting("LANXI_AD_FEED_URL", sim_.adFeedUrl());
  foundation::changeSetting("LANXI_SERVICES_URL", sim_.servicesUrl());
  // The desktop's secret service is not the test's to touch.
  foundation::changeSetting("LANXI_SECRET_STORE", "file");
}

Reader::~Reader() {
  // The stand-ins' handlers leave before the application is reset; the
  // harness puts the rest back after the simulator stops.
  apps_.reset();
  sim_.stop();
}

kits::StandInApps& Reader::installApps() {
  // The earlier set goes before the new one is installed, so two sets never exist at once.
  apps_.reset();
  apps_ = kits::StandInApps::install();
  return *apps_;
}

void Reader::removeApps() { apps_.reset(); }

void Reader::loggedIn(const ReaderLogin& login) {
  MemFacade& facade = MemFacade::shareInstance();
  facade.m_vexoNum = login.number;
  facade.m_uin = login.uin;
  facade.m_key = login.key;
  facade.VexoNickName = login.nickName;
  facade.Vexourl = login.avatar;
  facade.old_vexoNumber.clear();
  // The facade is filled before saving, so what is saved is this login.
  LoginDefaults::saveLogin();
}

void Reader::loggedOut() {
  MemFacade& facade = MemFacade::shareInstance();
  for (std::string* field : {&facade.m_vexoNum, &facade.m_uin, &facade.m_key, &facade.VexoNickName, &facade.Vexourl,
                             &facade.old_vexoNumber}) {
    field->clear();
  }
  auto& defaults = foundation::UserDefaults::standard();
  for (const char* key : {LoginDefaults::kUin, LoginDefaults::kNum, LoginDefaults::kUrl, LoginDefaults::kNickName,
                          LoginDefaults::kKey, LoginDefaults::kOldNumber}) {
    defaults.removeObjectForKey(key);
  }
  // The six saved keys are removed and synchronized before the secret store is updated, with an
  // empty first argument, for the two login secret names.
  defaults.synchronize();
  kits::SecretStore::update({}, {LoginDefaults::kSecretKeyName, LoginDefaults::kSecretLoginName});
}

}  // namespace harness
