#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/KitUrl.h"

namespace kits {

// The other apps the kits open, played on this device: the account app,
// the Vexo, Murmel and Weibo apps. Each takes the kit's URL and, on the next
// run-loop turn, opens the app's return URL as the real app would, so the
// app's own open-URL routing runs. The account app checks the account at
// the account service first. Vexo and Murmel are there only when their
// "installed" settings say so. A stand-in phone takes "tel:" URLs and a
// stand-in store the store's "itms-apps:" links: this computer dials
// nothing and has no store, it tells the reader so and names the number or
// the link. Tests script the answers; the handlers go when the object does.
class StandInApps : public std::enable_shared_from_this<StandInApps> {
 public:
  enum class App { account, vexo, murmel, weibo };
  enum class Answer { approve, cancel, fail };
  static constexpr const char* kPhoneScheme = "tel";
  static constexpr const char* kStoreScheme = "itms-apps";

  static std::shared_ptr<StandInApps> install();
  ~StandInApps();
  StandInApps(const StandInApps&) = delete;
  StandInApps& operator=(const StandInApps&) = delete;

  // How every later request to the app is answered (approve at first).
  void setAnswer(App app, Answer answer) { answers_[app] = answer; }
  // The account the account app signs in (KitConfig::standInAccount at first).
  void setAccount(std::string account) { account_ = std::move(account); }

  // What each app was asked, in order.
  std::vector<KitUrl> received(App app) const;
  // The return URLs the apps opened.
  const std::vector<std::string>& answered() const { return answered_; }

 private:
  StandInApps();
  void take(App app, const std::string& url);
  void answerAccount(const KitUrl& request, Answer answer);
  void answerVexo(const KitUrl& request, Answer answer);
  void answerMurmel(const KitUrl& request, Answer answer);
  void answerWeibo(const KitUrl& request, Answer answer);
  void reply(const std::string& schemeAndHost, const UrlFields& fields);
  static void ring(const std::string& url);
  static void showStorePage(const std::string& url);

  std::map<App, Answer> answers_;
  std::string account_;
  std::vector<std::pair<App, KitUrl>> received_;
  std::vector<std::string> answered_;
  std::vector<std::string> schemes_;
};

}  // namespace kits
