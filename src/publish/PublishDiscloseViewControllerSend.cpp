// The compose screen's send chain: the photos still being made, the upload
// token, one upload per attachment on the screen's request queue, then the
// save of the tip. Each completion holds the screen, so a reader who leaves
// during a send still hears how it ended.
#include <memory>
#include <utility>

#include "api/MemFacade.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TextField.h"
#include "publish/DiscloseLogic.h"
#include "publish/PublishDiscloseViewController.h"
#include "publish/SetoutMediaView.h"
#include "store/UserDataCache.h"
#include "widgets/Tools.h"

namespace {

// The ids by item, so they go out in item order whatever order the
// uploads finish in.
struct Uploads {
  std::vector<std::string> ids;
  std::size_t finished = 0;
  bool failed = false;
};

}  // namespace

void PublishDiscloseViewController::publishBtnclick() {
  if (sending_) return;
  if (!logic_) logic_ = DiscloseLogic::logicWithNetQueue(netQueue());
  hiddenKeyBoard();
  if (MemFacade::shareInstance().m_vexoNum.empty()) {
    presentLogin(true);
    return;
  }
  sending_ = true;
  // Kept until the send ends: an app that ends first leaves them as the draft.
  sendingTip_ = UserDataCache::sharedInstance().keepSendingTip(titleTextField_->text(), contentTextView_->text(),
                                                               draftGeneration_);
  showLoading();
  // The token is asked for once every photo is made, so it is fresh.
  // The wait holds the screen as the requests' completions do.
  if (media_->hasPendingPhoto()) {
    sendWaitingForPhotos_ = self();
    return;
  }
  requestUploadToken();
}

void PublishDiscloseViewController::requestUploadToken() {
  logic_->getUploadTokenWithCompletionBlock(
      [self = self()](const auto& json, const auto& error, const auto& request) {
        const auto token = DiscloseLogic::tokenOf(json, error, request);
        if (!token) {
          foundation::log("调用获取上传文件token出错了");
          return self->sendFailed();
        }
        foundation::log("upload token received");
        self->uploadTip(*token);
      });
}

void PublishDiscloseViewController::uploadTip(const std::string& token) {
  // A worker reads the files and copies the photos' bytes, on the tip's
  // media as they stand (the overlay keeps the reader from changing them).
  // The screen it holds goes back to the main loop with the items, and is
  // let go there.
  foundation::dispatchGlobal([self = self(), media = *media_, token]() mutable {
    auto items = DiscloseLogic::uploadItems(media);
    foundation::dispatchMain([self = std::move(self), token, items = std::move(items)]() mutable {
      if (!items) {
        foundation::log("an attachment cannot be sent");
        return self->sendFailed();
      }
      if (items->empty()) return self->publishDiscloseWithToken(token, {});
      self->upLoadFileWithToken(token, std::move(*items));
    });
  });
}

void PublishDiscloseViewController::upLoadFileWithToken(const std::string& token,
                                                        std::vector<DiscloseLogic::Item> uploadDataArray) {
  auto uploads = std::make_shared<Uploads>();
  uploads->ids.resize(uploadDataArray.size());
  const std::size_t count = uploadDataArray.size();
  for (std::size_t i = 0; i < count; ++i) {
    logic_->uploadFileWithParams(
        DiscloseLogic::uploadForm(token, std::move(uploadDataArray[i])),
        [self = self(), uploads, i, count, token](const auto& json, const auto& error, const auto& request) {
          if (auto id = DiscloseLogic::attachmentIdOf(json, error, request)) {
            foundation::log("上传文件: " + *id);
            uploads->ids[i] = std::move(*id);
          } else {
            foundation::log("1个文件上传失败");
            uploads->failed = true;
          }
          if (++uploads->finished < count) return;
          foundation::log("上传文件完成");
          // A tip missing a file is not saved; the cancelled uploads that
          // follow a failure end up here too, and say nothing more.
          if (uploads->failed) return self->sendFailed();
          self->publishDiscloseWithToken(token, uploads->ids);
        });
  }
  netQueue()->go();
}

void PublishDiscloseViewController::publishDiscloseWithToken(const std::string& token,
                                                             const std::vector<std::string>& fileId) {
  auto form = DiscloseLogic::saveForm(token, titleTextField_->text(), contentTextView_->text(),
                                      DiscloseLogic::joinIds(fileId), setoutMediaView_->addressLbl()->text());
  logic_->saveReportParams(form, [self = self()](const auto& json, const auto& error, const auto& request) {
    if (!DiscloseLogic::isSaved(json, error, request)) return self->sendFailed();
    self->sendSucceeded();
  });
}

void PublishDiscloseViewController::sendFailed() {
  sending_ = false;
  hideLoading();
  auto& cache = UserDataCache::sharedInstance();
  const std::uint64_t send = std::exchange(sendingTip_, 0);
  // A reader who left during the send, whatever they answered, finds the
  // tip's texts on the next compose screen, and is told so; but a draft
  // saved since on a later screen is theirs too, and stays.
  if (navigationController()) {
    cache.endSendingTip(send);
    return Tools::showAlertWithMessage(kSendFailed);
  }
  if (laterDraftStands()) {
    const bool keptBySend = cache.discloseDraftSource() == UserDataCache::DraftSource::send;
    cache.endSendingTip(send);
    return Tools::showAlertWithMessage(keptBySend ? kSendFailedOtherTipKept : kSendFailedLaterDraftKept);
  }
  storeDraft(true, UserDataCache::DraftSource::send, send);
  Tools::showAlertWithMessage(kSendFailedDraftKept);
}

void PublishDiscloseViewController::sendSucceeded() {
  sending_ = false;
  hideLoading();
  auto& cache = UserDataCache::sharedInstance();
  const std::uint64_t send = std::exchange(sendingTip_, 0);
  // The draft this tip was written from, or left as, is spent; a later one is not.
  if (laterDraftStands()) {
    cache.endSendingTip(send);
  } else {
    draftGeneration_ = cache.setDiscloseDraft(std::nullopt, std::nullopt, UserDataCache::DraftSource::reader, send);
  }
  titleTextField_->setText("");
  contentTextView_->setText("");
  auto alert = std::make_shared<ui::AlertView>("", "报料发布成功", self(), "确定");
  alert->setTag(kPublishSuccessTag);
  alert->show();
}
