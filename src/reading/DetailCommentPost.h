#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "shell/loginByVexosdkDelegate.h"
#include "reading/DetailPagerSettings.h"

class BaseViewController;
class SrvSubmitCommentReqMsg;

// A detail screen's comment post from its comment bar: the login gate (the
// typed text goes out after the login), the review gate, the post, and the
// service's verdict. One post is out at a time. The typed text stays in the
// box unless the post succeeded (and the reader typed nothing since it went).
// Main thread only.
class DetailCommentPost : public SrvResponseDelegate,
                          public loginByVexosdkDelegate,
                          public std::enable_shared_from_this<DetailCommentPost> {
 public:
  DetailCommentPost(std::weak_ptr<BaseViewController> screen, std::shared_ptr<const DetailPagerSettings> settings,
                    std::function<void()> reloadComments);
  ~DetailCommentPost() override;

  void sendCommentWithContent(const std::string& text);
  // The login screen has gone after a login: the box's text goes out.
  void loginSuccess() override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

 private:
  void presentLogin();
  void tell(DetailNotice notice, const std::string& text) const;
  // The comment bar says a post is out, and takes no second one.
  void showSending(bool sending) const;
  void hideKeyboard() const;

  std::weak_ptr<BaseViewController> screen_;
  std::shared_ptr<const DetailPagerSettings> settings_;
  std::function<void()> reloadComments_;
  // Posts still unanswered; a late answer must not reach a gone screen.
  std::vector<std::shared_ptr<SrvSubmitCommentReqMsg>> pending_;
};
