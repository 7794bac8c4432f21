#pragma once
#include <map>
#include <memory>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"
#include "tips/MyDiscloseViewDelegate.h"
#include "widgets/PagedList.h"

class MyDiscloseView;
class SrvDisCloseData;
class SrvGetMyReportsListReqMsg;

// The tips the signed-in reader sent (我的报料), 20 a page with the newest
// id first within each page, each with its review and handling state. A
// tip opens in the detail screen as the reader's own, unless the review
// deleted it. Nobody signed in: the login comes first.
class MyDiscloseViewController : public BaseViewController,
                                 public MyDiscloseViewDelegate,
                                 public loginByVexosdkDelegate,
                                 public SrvResponseDelegate {
 public:
  static constexpr int kPageSize = 20;

  ~MyDiscloseViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void createMainView();
  // Asks for page currentIndex.
  void getMyReportsList();

  void loadMore() override;
  void gotoDetailViewWithData(const std::shared_ptr<SrvDisCloseData>& tip) override;
  void loginSuccess() override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  // Highest id first; an id that is no number counts 0.
  static void sortPage(std::vector<std::shared_ptr<SrvDisCloseData>>& page);

  int currentIndex() const { return currentIndex_; }
  const std::vector<std::shared_ptr<SrvDisCloseData>>& data() const { return data_; }
  const std::shared_ptr<MyDiscloseView>& discloseView() const { return discloseView_; }

 private:
  void send(int page, PagedList::Ticket ticket);

  int currentIndex_ = 1;
  std::shared_ptr<MyDiscloseView> discloseView_;
  std::shared_ptr<SrvGetMyReportsListReqMsg> reqMsg_;
  // The ticket of each request still out.
  std::map<const SrvReqMsg*, PagedList::Ticket> tickets_;
  std::vector<std::shared_ptr<SrvDisCloseData>> data_;
};
