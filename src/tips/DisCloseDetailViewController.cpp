#include "tips/DisCloseDetailViewController.h"

#include "api/MemFacade.h"
#include "api/SrvGetDiscloseDetailReqMsg.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "model/SrvDisCloseData.h"

DisCloseDetailViewController::~DisCloseDetailViewController() {
  if (pending_) pending_->m_delegate.reset();
}

void DisCloseDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  getData();
}

void DisCloseDetailViewController::getData() {
  if (!data_) return;
  auto req = std::make_shared<SrvGetDiscloseDetailReqMsg>();
  req->m_delegate = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  req->reportId = data_->m_id;
  req->isMyDisclose = isMyDisclose;
  req->isSearchDisclose = isSearchDisclose;
  pending_ = req;
  MemFacade::shareInstance().getDiscloseDetail(req);
  showLoading();
}

void DisCloseDetailViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                                                const std::shared_ptr<SrvRespMsg>& resp) {
  auto detail = std::dynamic_pointer_cast<SrvGetDiscloseDetailRespMsg>(resp);
  if (!detail) return;
  pending_.reset();
  hideLoading();
  if (detail->m_returnCode != 0 || !detail->detailData) return;
  data_ = detail->detailData;
  setTitleText(data_->title);
}
