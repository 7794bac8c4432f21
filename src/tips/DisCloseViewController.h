#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "shell/AppShared.h"
#include "shell/BaseViewController.h"
#include "shell/loginByVexosdkDelegate.h"
#include "tips/DiscloseViewDelegate.h"
#include "widgets/PagedList.h"

class DisCloseView;
class SrvDisCloseData;
class SrvGetDisclosesListRespMsg;

// The tips tab (报料): the published tips under their headline strip,
// painted from the tip cache first and then from the portal, page by page;
// over them the fan-out menu (publish, tip by phone, my tips) with its dim
// mask, and the activity button while the portal runs an activity.
class DisCloseViewController : public BaseViewController,
                               public DiscloseViewDelegate,
                               public SrvResponseDelegate,
                               public loginByVexosdkDelegate {
 public:
  using Tips = std::vector<std::shared_ptr<SrvDisCloseData>>;
  // Makes the compose screen the publish entry opens; the app gives it,
  // since compose is a feature of its own.
  using ScreenMaker = std::function<std::shared_ptr<ui::ViewController>()>;
  static constexpr const char* kPushAdNotification = AppShared::kPushAdNotification;
  // The dark mask under the open publish menu, found by this tag.
  static constexpr int kMaskTag = 9101;

  explicit DisCloseViewController(ScreenMaker composeScreen = {}) : composeScreen_(std::move(composeScreen)) {}

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void initNavBar() override;

  // The list's wishes.
  void gotoDetailViewWithData(std::shared_ptr<SrvDisCloseData> tip) override;
  void loadMore() override;
  void kelpRefreshView() override;
  void gotoSearchResultVC(const std::string& keyWord) override;
  void showMaskView(bool show) override;

  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;
  void loginSuccess() override;

  // The shell's refresh: page 1 again, without moving the list.
  void reloadFirstPage();
  // The splash advertisement's link (a text object) opens in the in-app
  // web page on this tab's stack.
  void pushAdView(const foundation::Notification& notification);

  // The activity answer: status 1 shows the button afresh, anything else
  // (an answer that is no object included) takes it away.
  void applyGiftAnswer(const std::optional<foundation::Json>& answer);

  // Menu.
  void discloseImageViewTap(ui::GestureRecognizer&);
  void maskBtnClick(ui::Control&);
  void publishDiscloseImageViewTap(ui::GestureRecognizer&);
  void phoneDiscloseImageViewTap(ui::GestureRecognizer&);
  void myDiscloseImageViewTap(ui::GestureRecognizer&);
  void giftBtnClick(ui::Control&);

  int pageNumber() const { return pageNumber_; }
  bool isDiscloseViewDiffuse() const { return isDiscloseViewDiffuse_; }
  const Tips& data() const { return data_; }
  const Tips& focusArr() const { return focusArr_; }
  const std::shared_ptr<DisCloseView>& discloseView() const { return discloseView_; }
  const std::string& giftUrl() const { return giftUrl_; }
  const std::string& giftTitle() const { return giftTitle_; }

 private:
  // One page asked for: its answer is applied as that page, and redrawn
  // with the search bar put away unless the shell asked for it.
  struct PageAsk {
    PagedList::Ticket ticket = 0;
    int page = 1;
    bool fromShell = false;
  };

  std::shared_ptr<DisCloseViewController> self();
  void askFirstPage(bool fromShell);
  void getReportsListData(int page, bool fromShell, PagedList::Ticket ticket);
  void applyPage(const SrvGetDisclosesListRespMsg& answer, int page);
  void saveDataToDB(const Tips& tips, int page);
  void getDataFromDB();
  // The cache's headlines and tips, read and sorted off the main thread.
  void refreshByDB(const Tips& focus, const Tips& tips);
  void refreshViewWithData(bool pageOne);

  void createThreeBtns();
  std::shared_ptr<ui::ImageView> makeMenuImage(const std::string& image, void (DisCloseViewController::*tap)(ui::GestureRecognizer&));
  // Every satellite back under the entry button, spinning back.
  void closeMenu();
  void openGatedEntry(bool myTips);
  void openMyTips();
  void openPublish();
  void gotoLogin();

  void getGiftRequest();
  void createGift();
  void removeGift();
  void wobble();

  ScreenMaker composeScreen_;
  graphics::Rect starRec_;
  int pageNumber_ = 1;
  bool isGotoMyDisclose_ = false;
  std::shared_ptr<ui::Button> giftBtn_;
  std::string giftUrl_;
  std::string giftTitle_;
  bool isDiscloseViewDiffuse_ = false;
  Tips focusArr_;
  std::shared_ptr<ui::ImageView> discloseImageView_;
  // Publish, tip by phone, my tips.
  std::array<std::shared_ptr<ui::ImageView>, 3> satellites_;
  Tips data_;
  std::shared_ptr<ui::Button> maskingBtn_;
  std::shared_ptr<DisCloseView> discloseView_;
  // The page requests still out, by request.
  std::map<const SrvReqMsg*, std::pair<std::shared_ptr<SrvReqMsg>, PageAsk>> pending_;
};
