#pragma once
#include <memory>
#include <string>

#include "api/SrvResponseDelegate.h"
#include "shell/BaseViewController.h"

class SrvNewsData;
class SrvGetNewsDetailReqMsg;

// What the article and the gallery screens share: given a news item, the
// screen fetches the item by its id when its view loads and shows it.
class NewsItemViewController : public BaseViewController, public SrvResponseDelegate {
 public:
  ~NewsItemViewController() override;

  // Only stores the item; the view's load fetches it.
  void setData(std::shared_ptr<SrvNewsData> data) { data_ = std::move(data); }
  const std::shared_ptr<SrvNewsData>& data() const { return data_; }
  // The list's summary of the item, when the opener has one.
  void setSummary(std::string summary) { summary_ = std::move(summary); }
  const std::string& summary() const { return summary_; }

  void viewDidLoad() override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

 private:
  std::shared_ptr<SrvNewsData> data_;
  std::string summary_;
  std::shared_ptr<SrvGetNewsDetailReqMsg> pending_;
};
