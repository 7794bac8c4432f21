#pragma once
#include <memory>
#include <string>

#include "api/SrvResponseDelegate.h"
#include "shell/BaseViewController.h"

class SrvDisCloseData;
class SrvGetDiscloseDetailReqMsg;

// The tip detail screen: given a tip (its id is enough), it fetches the tip
// in full when its view loads and shows it.
class DisCloseDetailViewController : public BaseViewController, public SrvResponseDelegate {
 public:
  ~DisCloseDetailViewController() override;

  // Only stores the tip; the view's load fetches it.
  void setData(std::shared_ptr<SrvDisCloseData> data) { data_ = std::move(data); }
  const std::shared_ptr<SrvDisCloseData>& data() const { return data_; }
  // The text the opener showed for the tip, shown until the full tip comes.
  void setSummary(std::string summary) { summary_ = std::move(summary); }
  const std::string& summary() const { return summary_; }

  void viewDidLoad() override;
  void getData();
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  // How the screen was opened: they choose the portal path of the fetch.
  bool isMyDisclose = false;
  bool isSearchDisclose = false;

 private:
  std::shared_ptr<SrvDisCloseData> data_;
  std::string summary_;
  std::shared_ptr<SrvGetDiscloseDetailReqMsg> pending_;
};
