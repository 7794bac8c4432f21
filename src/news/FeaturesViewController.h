#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "shell/BaseViewController.h"

class SrvFeaturesData;
class SrvGetFeaturesReqMsg;

// A special topic (专题): its head picture, its summary in a grey box
// marked "摘要", and its articles under their column headings, all in one
// scrolling table, the picture and summary its header. Opening it marks
// the topic read.
class FeaturesViewController : public BaseViewController,
                               public SrvResponseDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  using Columns = std::vector<std::shared_ptr<SrvFeaturesData>>;

  static constexpr double kRowHeight = 90;

  ~FeaturesViewController() override;

  // Only stores the id; the view's load fetches the topic.
  void setFeatureId(std::string featureId) { featureId_ = std::move(featureId); }
  const std::string& featureId() const { return featureId_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  // Table.
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::string titleForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  const std::string& content() const { return content_; }
  const std::string& iphone_head_pic() const { return iphone_head_pic_; }
  const Columns& articles() const { return articles_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

 private:
  void addReaded();
  void getData();
  void createAll();
  void createTableViewWithHeader(std::shared_ptr<ui::View> header);
  void reloadBtnClick(ui::Control&);

  std::string featureId_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::ImageView> head_;
  bool headInView_ = true;
  std::string content_;
  std::string iphone_head_pic_;
  Columns articles_;
  // The plain rows tapped, whose titles stay grey.
  std::set<ui::IndexPath> tapped_;
  std::shared_ptr<ui::Button> reloadBtn_;
  std::shared_ptr<SrvGetFeaturesReqMsg> pending_;
};
