/*
 * Sends a comment typed in a detail screen's box through the shared service facade and acts on the
 * answer. sendCommentWithContent checks three things in order: a post already out, a signed-in
 * user and the record's review target. It then queues the request in pending_, shows the sending
 * state and submits. The answer comes back in callUIDataCallBackWithReqMsg, which dequeues the
 * request and clears the sending state before it reads the verdict. A login opened by presentLogin
 * returns through loginSuccess, which sends the box's current text again.
 */
#include "reading/DetailCommentPost.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "api/SrvSubmitCommentReqMsg.h"
#include "api/SrvSubmitCommentRespMsg.h"
#include "platform/ui/PlaceholderTextView.h"
#include "shell/BaseViewController.h"
#include "shell/LoginViewController.h"
#include "widgets/Tools.h"
#include "widgets/XYTipView.h"

namespace {

constexpr const char* kNotReviewed = "尚未审核，暂不能评论";
constexpr const char* kRepeated = "重复评论";
// A failure the service did not explain (no answer, an unreadable one):
// an empty notice would tell the reader nothing.
constexpr const char* kNotSent = "网络错误，评论未发送";
constexpr const char* kNotSignedInCode = "8";
constexpr const char* kRepeatedCode = "14";

}  // namespace

DetailCommentPost::DetailCommentPost(std::weak_ptr<BaseViewController> screen,
                                     std::shared_ptr<const DetailPagerSettings> settings,
                                     std::function<void()> reloadComments)
    : screen_(std::move(screen)), settings_(std::move(settings)), reloadComments_(std::move(reloadComments)) {}

DetailCommentPost::~DetailCommentPost() {
  // Each unanswered request drops its link back here, so a late answer has no delegate left to
  // reach.
  for (const auto& req : pending_) req->m_delegate.reset();
}

void DetailCommentPost::sendCommentWithContent(const std::string& text) {
  // One post at a time: a second tap while one is out would send the text twice.
  if (!pending_.empty()) return;
  // An empty user id counts as not signed in. The text is not kept; loginSuccess reads the box
  // again afterwards.
  if (MemFacade::shareInstance().m_uin.empty()) {
    presentLogin();
    return;
  }
  const DetailRecord record = settings_->record();
  if (record.reviewTargetId == "0") {
    tell(settings_->reviewNotice, kNotReviewed);
    hideKeyboard();
    return;
  }
  auto req = std::make_shared<SrvSubmitCommentReqMsg>();
  // A weak link, so an outstanding request does not keep this object alive.
  req->m_delegate = weak_from_this();
  req->targetId = record.postTargetId;
  req->commentContent = text;
  pending_.push_back(req);
  showSending(true);
  MemFacade::shareInstance().submitComment(req);
}

void DetailCommentPost::loginSuccess() {
  auto screen = screen_.lock();
  if (screen && screen->commentTextView()) sendCommentWithContent(screen->commentTextView()->text());
}

void DetailCommentPost::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                                     const std::shared_ptr<SrvRespMsg>& resp) {
  // Matches by pointer identity. An answer for a request not in pending_ leaves the queue as it is
  // but still clears the sending state.
  std::erase_if(pending_, [&](const auto& mine) { return mine == req; });
  showSending(false);
  auto answer = std::dynamic_pointer_cast<SrvSubmitCommentRespMsg>(resp);
  auto sent = std::dynamic_pointer_cast<SrvSubmitCommentReqMsg>(req);
  auto screen = screen_.lock();
  // A mismatched answer type or a gone screen ends here silently, after the sending state is
  // already cleared.
  if (!answer || !sent || !screen) return;
  if (answer->m_returnCode == 0) {
    hideKeyboard();
    XYTipView::showWithIconName("favorited_icon", "已发送", 1.0);
    // What the reader typed while the post was out is not what went.
    const auto& box = screen->commentTextView();
    if (box && box->text() == sent->commentContent) box->setText({});
    if (settings_->reloadAfterPost && reloadComments_) reloadComments_();
    return;
  }
  // Code "8" gets the login only when both flags are on. With loginOnNotSignedIn off it falls
  // through to the last branch and the service's own message is shown.
  if (settings_->answersCodes && settings_->loginOnNotSignedIn && answer->errorCode == kNotSignedInCode) {
    presentLogin();
  } else if (settings_->answersCodes && answer->errorCode == kRepeatedCode) {
    tell(settings_->failureNotice, kRepeated);
  } else {
    tell(settings_->failureNotice, answer->errorString.empty() ? kNotSent : answer->errorString);
  }
}

void DetailCommentPost::presentLogin() {
  auto screen = screen_.lock();
  if (!screen) return;
  auto login = std::make_shared<LoginViewController>();
  // This object is the login screen's delegate, so a finished login calls loginSuccess here.
  login->setDelegate(std::static_pointer_cast<loginByVexosdkDelegate>(shared_from_this()));
  screen->presentViewController(login, true);
}

void DetailCommentPost::tell(DetailNotice notice, const std::string& text) const {
  // Any notice other than alert is shown as a toast without an icon.
  if (notice == DetailNotice::alert) Tools::showAlertWithMessage(text);
  else XYTipView::showWithIconName(std::nullopt, text, 1.0);
}

void DetailCommentPost::showSending(bool sending) const {
  if (auto screen = screen_.lock()) screen->showCommentSending(sending);
}

void DetailCommentPost::hideKeyboard() const {
  auto screen = screen_.lock();
  if (screen && screen->commentTextView()) screen->commentTextView()->resignFirstResponder();
}
