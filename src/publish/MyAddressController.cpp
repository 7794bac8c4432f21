/*
 * A location picker: the top part is a map that follows the reader's position once, with a fixed
 * pin at its centre; below it is a table of places near that centre from a POI search. viewDidLoad
 * builds the bar buttons, the map and the table. The first location update centres the map, stops
 * tracking and sets isFinishLocationUser_. From then on, each region change searches around the
 * new centre, and each result replaces the list and clears the check mark. The confirm button
 * hands the checked place's title to the navigation controller's delegate and dismisses. The
 * controller registers itself with the map, searcher and table through shared_from_this, so it
 * must already be held by a shared_ptr when its view loads.
 */
#include "publish/MyAddressController.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/kits/MapView.h"
#include "platform/kits/PinAnnotationView.h"
#include "platform/kits/PointAnnotation.h"
#include "platform/kits/ReaderLocation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "publish/SelectAddressMapViewController.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr const char* kClassName = "MyAddressController";
constexpr const char* kSearchKeyword = "-1";
constexpr int kSearchPageSize = 20;
constexpr int kSearchRadius = 10000;
constexpr int kLoggedTitles = 5;

}  // namespace

// One search around the coordinate: the fixed keyword, a page size of 20 and a boundary of
// kSearchRadius.
kits::PoiSearchOption MyAddressController::nearbySearchOption(kits::LocationCoordinate2D coordinate) {
  kits::PoiSearchOption option;
  option.keyword = kSearchKeyword;
  option.pageSize = kSearchPageSize;
  option.boundary = {coordinate, kSearchRadius};
  return option;
}

void MyAddressController::showLocationAlert() {
  auto alert = std::make_shared<ui::AlertView>(
      "无法使用地理位置", "请在iPhone的“设置-隐私-定位服务”中允许岚汐报事访问你的地理位置",
      std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
  alert->show();
}

// Logs the count and at most the first five titles, each escaped. Example: 12 places log "12
// places" followed by five titles.
void MyAddressController::logSearchResult(const kits::PoiSearchResult& result) {
  std::string line = "reuslt:" + std::to_string(result.data.size()) + " places";
  for (std::size_t i = 0; i < result.data.size() && i < kLoggedTitles; ++i) {
    line += (i == 0 ? ": " : ", ") + foundation::escapedForLog(result.data[i].title);
  }
  foundation::log(line);
}

void MyAddressController::logSearchError(const kits::MapError& error) {
  foundation::log("error:" + error.domain + " " + std::to_string(error.code));
}

MyAddressController::MyAddressController() : mapSearcher_(std::make_unique<kits::MapSearcher>()) {}

// The map's delegate is cleared and tracking stopped, and pending searches are cancelled, so no
// callback reaches a controller being destroyed.
MyAddressController::~MyAddressController() {
  if (mapView_) {
    mapView_->setDelegate({});
    mapView_->setShowsUserLocation(false);
  }
  mapSearcher_->cancelAllRequests();
}

void MyAddressController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // A modal picker: no tab bar below it.
  reclaimTabBarSpace();
  // Each load starts with no list and no checked row.
  selectedRowIndex_ = -1;
  poiList_.clear();
  setTitleText("位置");
  view()->setBackgroundColor(getColor("34adff"));
  createRightBtn();
  initMainView();
}

void MyAddressController::createRightBtn() {
  auto self = std::static_pointer_cast<MyAddressController>(shared_from_this());
  // Builds each bar button the same way; only the title and the member action differ.
  auto make = [&](const char* title, void (MyAddressController::*action)()) {
    auto button = std::make_shared<ui::Button>(graphics::Rect{0, 0, 44, 25});
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(graphics::Font::systemFont(14));
    button->setBackgroundColor(getColor("34adf3"));
    button->layer().setBorderColor(graphics::Color::white());
    button->layer().setBorderWidth(1);
    button->layer().setCornerRadius(5);
    button->addTarget(self, action, ui::ControlEvent::TouchUpInside);
    return std::make_shared<ui::BarButtonItem>(button);
  };
  navigationItem()->setLeftBarButtonItem(make("取消", &MyAddressController::dismissBtnClick));
  navigationItem()->setRightBarButtonItem(make("确定", &MyAddressController::enterBtnClick));
}

void MyAddressController::dismissBtnClick() { dismissViewController(true); }

void MyAddressController::enterBtnClick() {
  // The receiver is reached only through a SelectAddressMapViewController. Without one, or with no
  // place checked, the picker just closes.
  auto picker = std::dynamic_pointer_cast<SelectAddressMapViewController>(navigationController());
  auto receiver = picker ? picker->myDelegate() : nullptr;
  const std::string address = selectedAddress();
  if (receiver && !address.empty()) receiver->didSelectedAddress(address);
  dismissViewController(true);
}

std::string MyAddressController::selectedAddress() const {
  // A negative row such as -1 becomes a huge size, so it fails the bound and gives the empty text.
  const auto row = static_cast<std::size_t>(checkedRow());
  return row < poiList_.size() ? poiList_[row].title : std::string();
}

void MyAddressController::initMainView() {
  auto self = std::static_pointer_cast<MyAddressController>(shared_from_this());
  mapSearcher_->setDelegate(std::static_pointer_cast<kits::MapSearcherDelegate>(self));
  const graphics::Rect box = view()->bounds();
  // The map is half the view's height plus 49; the table starts at its bottom.
  mapView_ = std::make_shared<kits::MapView>(graphics::Rect{0, 0, box.width(), box.height() / 2 + 49});
  mapView_->setShowsUserLocation(true);
  mapView_->setDelegate(std::static_pointer_cast<kits::MapViewDelegate>(self));
  mapView_->setZoomLevel(kZoomLevel);
  view()->addSubview(mapView_);
  // The pin's point, the image's centre, lies on the map's centre.
  auto pin = std::make_shared<ui::ImageView>(graphics::Rect{screenWidth() / 2 - 23, box.height() / 4 + 24.5 - 46, 46, 92});
  pin->setImage(graphics::Image::named("markpoint_center"));
  mapView_->addSubview(pin);
  createTableView();
}

void MyAddressController::createTableView() {
  const graphics::Rect box = view()->bounds();
  const double top = mapView_->frame().maxY();
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, top, box.width(), box.height() / 2},
                                               ui::TableViewStyle::Plain);
  auto self = std::static_pointer_cast<MyAddressController>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  tableView_->setBackgroundColor(graphics::Color::white());
  view()->addSubview(tableView_);
}

void MyAddressController::showMyLocaltion() {
  auto mine = std::make_shared<kits::PointAnnotation>();
  mine->setCoordinate(targetLocation_);
  mine->setTitle("我的位置");
  mine->setSubtitle("我的当前所在的位置");
  mapView_->addAnnotation(mine);
}

void MyAddressController::reloadLocationInfo(kits::LocationCoordinate2D coordinate) {
  searchNearLocationWithLocation(coordinate);
}

void MyAddressController::searchNearLocationWithLocation(kits::LocationCoordinate2D coordinate) {
  mapSearcher_->searchWithPoiSearchOption(nearbySearchOption(coordinate));
}

// The first update settles the picker: the map is centred on the reader and tracking is turned
// off. The flag lets region changes start searching.
void MyAddressController::mapViewDidUpdateUserLocation(kits::MapView& mapView, const kits::UserLocation& location,
                                                       bool) {
  foundation::log(std::string(kClassName) + ":didUpdateUserLocation start");
  userLocation_ = location;
  mapView.setCenterCoordinate(location.coordinate(), true);
  mapView.setShowsUserLocation(false);
  isFinishLocationUser_ = true;
  // Set before showMyLocaltion, which places its annotation at this coordinate.
  targetLocation_ = location.coordinate();
  showMyLocaltion();
  // Where the reader is stays out of the log.
  foundation::log(std::string(kClassName) + ":didUpdateUserLocation end");
}

void MyAddressController::mapViewRegionDidChangeAnimated(kits::MapView& mapView, bool) {
  // Until the position is found or has failed, region changes start no search.
  if (!isFinishLocationUser_) return;
  targetLocation_ = mapView.centerCoordinate();
  reloadLocationInfo(targetLocation_);
}

void MyAddressController::mapViewDidFailToLocateUserWithError(kits::MapView&, const kits::MapError& error) {
  foundation::log("定位失败错误：" + error.domain);
  // A failure also sets the flag, so panning the map still searches.
  isFinishLocationUser_ = true;
  if (error.code == kits::ReaderLocation::kDenied) showLocationAlert();
}

std::shared_ptr<kits::AnnotationView> MyAddressController::mapViewViewForAnnotation(
    kits::MapView& mapView, const std::shared_ptr<kits::Annotation>& annotation) {
  foundation::log(std::string(kClassName) + ":viewForAnnotation start");
  // Only point annotations get this pin; any other annotation gets null.
  if (!std::dynamic_pointer_cast<kits::PointAnnotation>(annotation)) return nullptr;
  // A reused view is pointed at the new annotation; the image and options are set either way.
  auto pin = std::dynamic_pointer_cast<kits::PinAnnotationView>(
      mapView.dequeueReusableAnnotationViewWithIdentifier(kAnnotationIdentifier));
  if (pin) {
    pin->setAnnotation(annotation);
  } else {
    pin = std::make_shared<kits::PinAnnotationView>(annotation, kAnnotationIdentifier);
  }
  pin->setImage(graphics::Image::named("poi_mylocation_icon"));
  pin->setAnimatesDrop(true);
  pin->setCanShowCallout(true);
  return pin;
}

void MyAddressController::searchWithPoiSearchOption(const kits::PoiSearchOption&,
                                                    const kits::PoiSearchResult& result) {
  // A new result replaces the list and clears the check mark before the table reloads, so a stale
  // row index never points into the new list.
  poiSearchResult_ = result;
  poiList_ = result.data;
  selectedRowIndex_ = -1;
  tableView_->reloadData();
  logSearchResult(result);
}

void MyAddressController::searchWithSearchOption(const kits::PoiSearchOption&, const kits::MapError& error) {
  logSearchError(error);
}

// One section, one row per place found.
int MyAddressController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(poiList_.size()); }

std::shared_ptr<ui::TableViewCell> MyAddressController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
    cell->textLabel()->setFont(graphics::Font::systemFont(18));
    cell->detailTextLabel()->setFont(graphics::Font::systemFont(13));
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The row is checked against the list, so an out-of-range row keeps whatever text its reused
  // cell had.
  if (row < poiList_.size()) {
    // Row 0 stands for where the reader is: the nearest place.
    cell->textLabel()->setText(row == 0 ? "[我的位置]" : poiList_[row].title);
    cell->detailTextLabel()->setText(row == 0 ? poiList_[0].title : poiList_[row].address);
  }
  // Set on every cell, new or reused, so a reused cell never keeps a stale check mark.
  cell->setAccessoryType(indexPath.row == checkedRow() ? ui::TableViewCellAccessoryType::Checkmark
                                                       : ui::TableViewCellAccessoryType::None);
  return cell;
}

double MyAddressController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void MyAddressController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  // Taps outside the list are ignored and keep the current check mark.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= poiList_.size()) return;
  selectedRowIndex_ = indexPath.row;
  refreshCheckMarks();
}

// One check mark: the row tapped before loses it.
void MyAddressController::refreshCheckMarks() {
  // Only visible rows are updated here; rows scrolled in later get their mark in
  // cellForRowAtIndexPath.
  for (const auto& path : tableView_->indexPathsForVisibleRows()) {
    if (auto cell = tableView_->cellForRowAtIndexPath(path)) {
      cell->setAccessoryType(path.row == checkedRow() ? ui::TableViewCellAccessoryType::Checkmark
                                                      : ui::TableViewCellAccessoryType::None);
    }
  }
}
