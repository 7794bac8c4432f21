/*
 * Lists six city services as a grouped table of two sections with three rows each, under a banner
 * picture. Each row's title and detail come from the constant tables below. A tap opens the
 * address built by addressOf in an AdHtml5ViewController pushed onto the navigation stack. The
 * screen makes no server requests.
 */
#include "news/FocusNewViewController.h"

#include <array>

#include "news/FocusNewTableViewCell.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shell/AdHtml5ViewController.h"
#include "widgets/ScreenSize.h"

namespace {

struct Service {
  const char* title;
  const char* detail;
};

// One heading for each section. The count must match kSections, because titleForHeaderInSection
// indexes this array with at().
const std::array<const char*, 2> kHeadings{"政务大厅", "民生生活"};

// Indexed as [section][row]. The shape must match kSections by kRowsPerSection, and the order must
// match the cases in addressOf.
const std::array<std::array<Service, 3>, 2> kServices{{
    {{{"车辆年审", "随时掌握车辆年审信息"}, {"交通限行", "车辆每日限行查询"}, {"教育考试", "考分查询，考试公告，考务指南"}}},
    {{{"城市公交", "公交卡余额查询"}, {"天气气象", "天气查询"}, {"环保查询", "PM2.5查询"}}},
}};

// The deployment's addresses and fixed query values; each base ends in "/".
std::string trafficService() {
  return foundation::setting("LANXI_TRAFFIC_SERVICE_URL", "http://jiaojing.lanzhou-gov.example/");
}
std::string portalWeb() { return foundation::setting("LANXI_PORTAL_WEB_URL", "http://m.lanxi.example/"); }
std::string makerWeb() { return foundation::setting("LANXI_MAKER_WEB_URL", "http://wx.app-maker.example/"); }
std::string portalSite() { return foundation::setting("LANXI_PORTAL_SITE_URL", "http://www.lanxi.example/"); }
// Only the value is URL-escaped; the name and the "=" go in as they are. The result is a
// "name=value" pair ready to join into a query string.
std::string query(const char* name, const char* setting, const char* builtIn) {
  return std::string(name) + "=" + foundation::escapeUrlComponent(foundation::setting(setting, builtIn));
}
std::string accessCode() { return query("code", "LANXI_TRAFFIC_ACCESS_CODE", "3f9a1c7e5b2d48a6c0e7f1b9d3a5c8e2"); }
std::string publicAccount() { return query("ga", "LANXI_TRAFFIC_ACCOUNT_ID", "gh_4e1b7c9a2d53"); }
std::string transitAccount() { return query("openid", "LANXI_TRANSIT_OPENID", "oLx7Qm2Vd9_kTz4Rb8Ny-3Hw5Jc1"); }

}  // namespace

std::string FocusNewViewController::addressOf(int section, int row) {
  // Flattens the index to one number: section 1, row 0 gives 1 * 3 + 0 = 3, which is the transit
  // balance page. The default case handles 5 and also any out-of-range index.
  switch (section * kRowsPerSection + row) {
    case 0: return trafficService() + "inspection?code=&" + publicAccount();
    case 1: return trafficService() + "citylife/weihaopc?" + accessCode() + "&" + publicAccount();
    case 2: return portalWeb() + "murmel/web/index";
    case 3: return makerWeb() + "balance/index?" + transitAccount();
    case 4: return portalSite() + "tianqi/";
    default: return portalSite() + "huanbao/pm25/";
  }
}

void FocusNewViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle("民生");
  // Worked example: a 320-point-wide screen gets a banner 320 * 0.46875 = 150 points tall, keeping
  // the banner's proportions.
  const double w = screenWidth();
  tableView_ = std::make_shared<ui::TableView>(ui::contentFrame(true), ui::TableViewStyle::Grouped);
  // The table's data source and delegate are the controller itself, so it must already be owned by
  // a shared_ptr when its view loads.
  auto me = std::static_pointer_cast<FocusNewViewController>(shared_from_this());
  tableView_->setDataSource(me);
  tableView_->setDelegate(me);
  auto banner = std::make_shared<ui::ImageView>(graphics::Rect{0, 0, w, w * 0.46875});
  banner->setImage(graphics::Image::named("blbanner"));
  tableView_->setTableHeaderView(banner);
  view()->addSubview(tableView_);
}

int FocusNewViewController::numberOfSectionsInTableView(ui::TableView&) { return kSections; }

int FocusNewViewController::numberOfRowsInSection(ui::TableView&, int) { return kRowsPerSection; }

std::string FocusNewViewController::titleForHeaderInSection(ui::TableView&, int section) {
  return kHeadings.at(section);
}

double FocusNewViewController::heightForHeaderInSection(ui::TableView&, int) { return 35; }

double FocusNewViewController::heightForFooterInSection(ui::TableView&, int) { return 1; }

double FocusNewViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 78; }

std::shared_ptr<ui::TableViewCell> FocusNewViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<FocusNewTableViewCell>(tableView.dequeueReusableCellWithIdentifier("focusNewCell"));
  if (!cell) cell = std::make_shared<FocusNewTableViewCell>(ui::TableViewCellStyle::Default, "focusNewCell");
  const Service& service = kServices.at(indexPath.section).at(indexPath.row);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  // The icon name is "ico" followed by the section and the row, so section 1, row 2 loads "ico12".
  cell->iconImgView()->setImage(
      graphics::Image::named("ico" + std::to_string(indexPath.section) + std::to_string(indexPath.row)));
  cell->titleLab()->setText(service.title);
  cell->detailLab()->setText(service.detail);
  return cell;
}

void FocusNewViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Deselects the row first so it does not stay highlighted after the pushed page is popped.
  tableView.deselectRowAtIndexPath(indexPath, false);
  auto stack = navigationController();
  // Outside a navigation stack a tap does nothing.
  if (!stack) return;
  auto page = std::make_shared<AdHtml5ViewController>();
  page->setUrl(addressOf(indexPath.section, indexPath.row));
  page->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(std::move(page), true);
}
