#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/VexoSessionDelegate.h"
#include "platform/kits/WeiboStatusPost.h"
#include "shell/AppShared.h"

namespace kits {
class VexoOAuth;
}
namespace ui {
class ViewController;
}

// The share routine of a detail screen for Vexo friends, Vexo space and
// Weibo; it runs the Weibo authorization when no Weibo token is known yet
// and posts once that authorization has succeeded. Made with
// make_shared, then initALl. Main thread only.
class ShareInterFace : public kits::VexoSessionDelegate, public std::enable_shared_from_this<ShareInterFace> {
 public:
  static constexpr const char* kWeiboLoginNotification = AppShared::kWeiboLoginSuccessNotification;

  // A Weibo web-page message for the current item.
  struct WeiboWebpageMessage {
    std::string objectID;
    std::string title;
    std::string description;
    std::string thumbnailData;
    std::string webpageUrl;
  };

  ShareInterFace() = default;
  ~ShareInterFace() override;
  ShareInterFace(const ShareInterFace&) = delete;
  ShareInterFace& operator=(const ShareInterFace&) = delete;

  // Observes the Weibo login for as long as the routine lives and makes the
  // Vexo authorization object.
  void initALl();

  // The one entry point of a share. An empty page URL or description stands
  // for the portal's home page; type is a ShareStyle code (0 Vexo friend,
  // 1 Weibo, any other Vexo space).
  void gotoshareWithShareUrl(const std::string& shareUrl, const std::string& imgUrl, int shareType,
                             const std::string& string, const std::string& description);
  void shareSinaWeibo();
  void ssoSinaWeiboLogin();
  void sinaLoginSuccess(const foundation::Notification& notification);
  // The thumbnail is fetched first, so the message comes on a later turn.
  void messageToShare(std::function<void(const WeiboWebpageMessage&)> done) const;

  // The Vexo authorization's answers.
  void norvaleDidLogin() override;
  void norvaleDidNotLogin(bool cancelled) override;
  void norvaleDidNotNetWork() override;
  void getUserInfoResponse(const std::string& nickname) override;
  void addShareResponse(const kits::VexoShareResponse& response) override;

  // The Weibo kit's request answers.
  void requestDidFinishLoadingWithResult(const std::string& result);
  void requestDidFailWithError(const kits::WeiboError& error);

  // The portal's home page: the page and description of a share without one.
  static std::string portalHomePageUrl();

  int m_shareType() const { return m_shareType_; }
  void setM_shareType(int type) { m_shareType_ = type; }
  const std::shared_ptr<kits::VexoOAuth>& m_norvaleOAth() const { return m_norvaleOAth_; }
  const std::string& m_ImgUrl() const { return m_ImgUrl_; }
  void setM_ImgUrl(std::string url) { m_ImgUrl_ = std::move(url); }
  const std::string& m_shareurl() const { return m_shareurl_; }
  void setM_shareurl(std::string url) { m_shareurl_ = std::move(url); }
  std::shared_ptr<ui::ViewController> m_rootViewController() const { return m_rootViewController_.lock(); }
  void setM_rootViewController(std::weak_ptr<ui::ViewController> controller) {
    m_rootViewController_ = std::move(controller);
  }
  const std::string& shareString() const { return shareString_; }
  void setShareString(std::string string) { shareString_ = std::move(string); }

 private:
  static void showShareOutcome(bool shared);
  void sendVexoNews(int shareType, const std::string& description);

  int m_shareType_ = 0;
  std::shared_ptr<kits::VexoOAuth> m_norvaleOAth_;
  std::string m_ImgUrl_;
  std::string m_shareurl_;
  std::weak_ptr<ui::ViewController> m_rootViewController_;
  std::string shareString_;
  foundation::NotificationCenter::Token weiboLoginObservation_ = 0;
  // Set while an authorization this routine asked for is unanswered: only
  // its answer may post, and only once.
  bool waitingForWeiboLogin_ = false;
};
