#pragma once
#include <memory>
#include <string>

#include "api/SrvResponseDelegate.h"
#include "shell/BaseViewController.h"

class SrvGetFeaturesReqMsg;

// The special-topic screen: given the topic's id, it fetches the topic when
// its view loads and shows it.
class FeaturesViewController : public BaseViewController, public SrvResponseDelegate {
 public:
  ~FeaturesViewController() override;

  // Only stores the id; the view's load fetches the topic.
  void setFeatureId(std::string featureId) { featureId_ = std::move(featureId); }
  const std::string& featureId() const { return featureId_; }

  void viewDidLoad() override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

 private:
  std::string featureId_;
  std::shared_ptr<SrvGetFeaturesReqMsg> pending_;
};
