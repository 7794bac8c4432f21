#include "news/FeaturesViewController.h"

#include "api/MemFacade.h"
#include "api/SrvGetFeaturesReqMsg.h"
#include "api/SrvGetFeaturesRespMsg.h"

FeaturesViewController::~FeaturesViewController() {
  if (pending_) pending_->m_delegate.reset();
}

void FeaturesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  pending_ = std::make_shared<SrvGetFeaturesReqMsg>();
  pending_->m_delegate = std::static_pointer_cast<FeaturesViewController>(shared_from_this());
  pending_->featuresId = featureId_;
  MemFacade::shareInstance().getFeaturesList(pending_);
}

void FeaturesViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                                          const std::shared_ptr<SrvRespMsg>& resp) {
  auto topic = std::dynamic_pointer_cast<SrvGetFeaturesRespMsg>(resp);
  if (!topic) return;
  pending_.reset();
  if (topic->m_returnCode == 0) setTitleText(topic->title);
}
