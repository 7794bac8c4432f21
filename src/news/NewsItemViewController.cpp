/*
 * Fetches the full detail of the handed-over record once the view loads, and swaps it in when the
 * answer arrives; pending_ holds the request in flight.
 */
#include "news/NewsItemViewController.h"

#include "api/MemFacade.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "model/SrvNewsData.h"

NewsItemViewController::~NewsItemViewController() {
  // Clearing the delegate stops an answer that arrives after this screen is gone from calling back
  // into it.
  if (pending_) pending_->m_delegate.reset();
}

void NewsItemViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (!data_) return;
  pending_ = std::make_shared<SrvGetNewsDetailReqMsg>();
  pending_->m_delegate = std::static_pointer_cast<NewsItemViewController>(shared_from_this());
  pending_->nnewid = data_->m_id;
  MemFacade::shareInstance().getNewsDetail(pending_);
}

void NewsItemViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                                            const std::shared_ptr<SrvRespMsg>& resp) {
  auto detail = std::dynamic_pointer_cast<SrvGetNewsDetailRespMsg>(resp);
  if (!detail) return;
  pending_.reset();
  // A failed or empty answer keeps the opener's record and title.
  if (detail->m_returnCode != 0 || !detail->detailData) return;
  data_ = detail->detailData;
  setTitleText(data_->title);
}
