/*
 * Stands in for outside apps on a computer. It registers URL handlers for the account and Weibo
 * schemes, and for Vexo and Murmel when configured. It answers each request by delivering a URL
 * back to the requester's callback scheme. Handlers hold only a weak pointer, so requests arriving
 * after the object is gone are dropped, and the destructor unregisters every scheme in schemes_.
 * take records each request and answers with approve unless answers_ scripts another outcome for
 * that app. Phone and store URLs only show an alert.
 */
#include "platform/kits/StandInApps.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/ServiceCall.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/VexoLoginKit.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace kits {

namespace {

// A return scheme must be a plain scheme name, so that the stand-in never
// opens something other than an app's return address.
bool plainScheme(const std::string& scheme) {
  return !scheme.empty() && scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") ==
                                std::string::npos;
}

}  // namespace

// The account is read once, at construction, and sent with every approved login.
StandInApps::StandInApps() : account_(KitConfig::standInAccount()) {}

std::shared_ptr<StandInApps> StandInApps::install() {
  std::shared_ptr<StandInApps> apps(new StandInApps());
  // The handlers capture only this weak pointer, so the Application's handlers never keep the
  // object alive.
  std::weak_ptr<StandInApps> weak = apps;
  // add records each scheme in schemes_ so that the destructor can unregister it.
  auto add = [&](const char* scheme, App app) {
    apps->schemes_.push_back(scheme);
    ui::Application::shared().setURLHandler(scheme, [weak, app](const std::string& url) {
      if (auto self = weak.lock()) self->take(app, url);
    });
  };
  add(VexoLoginKit::kAccountAppScheme, App::account);
  add(WeiboSDK::kWeiboAppScheme, App::weibo);
  if (KitConfig::vexoInstalled()) add(VexoApi::kVexoAppScheme, App::vexo);
  if (KitConfig::murmelInstalled()) add(MurmelApi::kMurmelAppScheme, App::murmel);
  apps->schemes_.push_back(kPhoneScheme);
  // The phone and store handlers call static members and capture nothing, so they do not depend on
  // the object.
  ui::Application::shared().setURLHandler(kPhoneScheme, [](const std::string& url) { ring(url); });
  apps->schemes_.push_back(kStoreScheme);
  ui::Application::shared().setURLHandler(kStoreScheme, [](const std::string& url) { showStorePage(url); });
  return apps;
}

StandInApps::~StandInApps() {
  for (const auto& scheme : schemes_) ui::Application::shared().removeURLHandler(scheme);
}

std::vector<KitUrl> StandInApps::received(App app) const {
  std::vector<KitUrl> urls;
  for (const auto& [from, url] : received_) {
    if (from == app) urls.push_back(url);
  }
  return urls;
}

void StandInApps::take(App app, const std::string& url) {
  const KitUrl request = KitUrl::parse(url);
  received_.emplace_back(app, request);
  const auto scripted = answers_.find(app);
  // An app without a scripted answer approves.
  const Answer answer = scripted == answers_.end() ? Answer::approve : scripted->second;
  switch (app) {
    case App::account: answerAccount(request, answer); break;
    case App::vexo: answerVexo(request, answer); break;
    case App::murmel: answerMurmel(request, answer); break;
    case App::weibo: answerWeibo(request, answer); break;
  }
}

void StandInApps::reply(const std::string& schemeAndHost, const UrlFields& fields) {
  const std::string url = KitUrl::make(schemeAndHost, fields);
  // answered_ keeps every reply URL in the order it was sent, before it is delivered.
  answered_.push_back(url);
  ui::Application::shared().deliverOpenURL(url, "stand-in");
}

void StandInApps::ring(const std::string& url) {
  // Everything after the first colon is the number, unescaped: "tel:%2B86" gives "+86". The log
  // gets an escaped form.
  const std::string number = foundation::unescapeUrl(url.substr(url.find(':') + 1));
  foundation::log("stand-in phone: not dialling " + foundation::escapedForLog(number));
  auto alert = std::make_shared<ui::AlertView>("呼叫 " + number, "这台电脑不能拨打电话，请用手机拨打。",
                                               std::weak_ptr<ui::AlertViewDelegate>{}, "好");
  alert->show();
}

void StandInApps::showStorePage(const std::string& url) {
  foundation::log("stand-in store: " + foundation::escapedForLog(url));
  auto alert = std::make_shared<ui::AlertView>("应用商店", "这台电脑没有应用商店，请在手机上打开：\n" + url,
                                               std::weak_ptr<ui::AlertViewDelegate>{}, "好");
  alert->show();
}

void StandInApps::answerAccount(const KitUrl& request, Answer answer) {
  const std::string scheme = request.field("scheme");
  if (!plainScheme(scheme)) return;
  const std::string back = scheme + "://login";
  const std::string state = request.field("state");
  // Cancel and fail answer at once; approve first asks the account service to confirm the account.
  if (answer == Answer::cancel) {
    reply(back, {{"result", "-1"}, {"action", "2"}, {"state", state}});
    return;
  }
  if (answer == Answer::fail) {
    reply(back, {{"result", "-2"}, {"action", "3"}, {"error", "账号或密码错误"}, {"state", state}});
    return;
  }
  // The service may answer after the object is gone, in which case the weak pointer drops the
  // answer.
  std::weak_ptr<StandInApps> weak = weak_from_this();
  ServiceCall::get("account/signatures", {{"account", account_}}, [weak, back, state](const ServiceAnswer& checked) {
    auto self = weak.lock();
    if (!self) return;
    // Only an ok answer whose ret is present and 0 logs in. Any other outcome, no answer included,
    // replies -3 with the service's msg text, which may be empty.
    if (checked.ok() && checked.number("ret") == 0) {
      self->reply(back, {{"result", "0"}, {"action", "1"}, {"account", self->account_}, {"state", state}});
    } else {
      self->reply(back, {{"result", "-3"}, {"action", "3"}, {"error", checked.text("msg")}, {"state", state}});
    }
  });
}

void StandInApps::answerVexo(const KitUrl& request, Answer answer) {
  const std::string scheme = request.field("callback");
  if (!plainScheme(scheme)) return;
  // Auth requests answer on <callback>://auth and get a random token and openid only when
  // approved. Every other host is treated as a share and answered on <callback>://response.
  if (request.host == "auth") {
    const char* ret = answer == Answer::approve ? "0" : (answer == Answer::cancel ? "cancel" : "-1");
    UrlFields fields = {{"ret", ret}, {"state", request.field("state")}};
    if (answer == Answer::approve) fields.insert(fields.end(), {{"access_token", randomHex(16)}, {"openid", randomHex(8)}});
    reply(scheme + "://auth", fields);
    return;
  }
  // Share results: approve 0, cancel -4, fail -1; the request's id is echoed so that the requester
  // can match it.
  const char* result = answer == Answer::approve ? "0" : (answer == Answer::cancel ? "-4" : "-1");
  reply(scheme + "://response", {{"id", request.field("id")},
                                 {"result", result},
                                 {"error_description", answer == Answer::approve ? "" : "分享未完成"}});
}

void StandInApps::answerMurmel(const KitUrl& request, Answer answer) {
  const std::string scheme = request.field("callback");
  if (!plainScheme(scheme)) return;
  // These codes are the ones MurmelApi::handleOpenURL reads: 0 sent, -2 cancelled, -1 failed. The
  // echoed id lets it find the pending share.
  const char* code = answer == Answer::approve ? "0" : (answer == Answer::cancel ? "-2" : "-1");
  reply(scheme + "://sendresp",
        {{"id", request.field("id")}, {"errCode", code}, {"errStr", answer == Answer::approve ? "" : "发送失败"}});
}

void StandInApps::answerWeibo(const KitUrl& request, Answer answer) {
  const std::string scheme = request.field("callback");
  if (!plainScheme(scheme)) return;
  // type and id are echoed so that the requester can match the response to its request.
  UrlFields fields = {{"type", request.field("type")}, {"id", request.field("id")}};
  if (answer == Answer::approve) {
    fields.insert(fields.end(), {{"status_code", "0"},
                                 {"access_token", "2.00" + randomHex(16)},
                                 {"uid", std::to_string(5000000000ull + std::stoull(randomHex(3), nullptr, 16))},
                                 {"refresh_token", "2.00" + randomHex(16)},
                                 {"expires_in", "157679999"}});
  } else {
    // A refusal carries only a status code: -1 for cancel, -3 for fail.
    fields.emplace_back("status_code", answer == Answer::cancel ? "-1" : "-3");
  }
  reply(scheme + "://response", fields);
}

}  // namespace kits
