#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/LocationCoordinate2D.h"
#include "platform/kits/MapSearcher.h"
#include "platform/kits/MapSearcherDelegate.h"
#include "platform/kits/MapViewDelegate.h"
#include "platform/kits/Poi.h"
#include "platform/kits/PoiSearchOption.h"
#include "platform/kits/PoiSearchResult.h"
#include "platform/kits/UserLocation.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/BaseViewController.h"

namespace kits {
class MapView;
}
namespace ui {
class TableView;
}

// The map place picker's screen, "位置": a map over the list of the places
// around the point searched. The first fix centres the map on the reader;
// from then on (or from a location failure on) every move of the map
// searches around its centre. A check mark shows the chosen row, row 0
// while none is tapped; "确定" hands its place's title to the picker's
// myDelegate, "取消" hands back nothing.
class MyAddressController : public BaseViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public kits::MapViewDelegate,
                            public kits::MapSearcherDelegate {
 public:
  static constexpr double kRowHeight = 55;
  static constexpr double kZoomLevel = 15;
  static constexpr const char* kCellIdentifier = "CELL_POI";
  static constexpr const char* kAnnotationIdentifier = "annotation";

  // The search both place screens run around a point.
  static kits::PoiSearchOption nearbySearchOption(kits::LocationCoordinate2D coordinate);
  // "无法使用地理位置", on both place screens when the reader refused the location.
  static void showLocationAlert();
  // The search's answers in the log, as both place screens write them:
  // counts and titles, never a coordinate.
  static void logSearchResult(const kits::PoiSearchResult& result);
  static void logSearchError(const kits::MapError& error);

  MyAddressController();
  ~MyAddressController() override;

  void viewDidLoad() override;
  void createRightBtn();
  void dismissBtnClick();
  void enterBtnClick();
  void initMainView();
  void createTableView();
  void showMyLocaltion();
  void reloadLocationInfo(kits::LocationCoordinate2D coordinate);
  void searchNearLocationWithLocation(kits::LocationCoordinate2D coordinate);

  // The map.
  void mapViewDidUpdateUserLocation(kits::MapView& mapView, const kits::UserLocation& location,
                                    bool updatingLocation) override;
  void mapViewRegionDidChangeAnimated(kits::MapView& mapView, bool animated) override;
  void mapViewDidFailToLocateUserWithError(kits::MapView& mapView, const kits::MapError& error) override;
  std::shared_ptr<kits::AnnotationView> mapViewViewForAnnotation(
      kits::MapView& mapView, const std::shared_ptr<kits::Annotation>& annotation) override;

  // The search.
  void searchWithPoiSearchOption(const kits::PoiSearchOption& option, const kits::PoiSearchResult& result) override;
  void searchWithSearchOption(const kits::PoiSearchOption& option, const kits::MapError& error) override;

  // The list.
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // The title of the place whose row shows the check mark; empty while the
  // list is.
  std::string selectedAddress() const;

  const std::shared_ptr<kits::MapView>& mapView() const { return mapView_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::vector<kits::Poi>& poiList() const { return poiList_; }
  const kits::PoiSearchResult& poiSearchResult() const { return poiSearchResult_; }
  long long selectedRowIndex() const { return selectedRowIndex_; }
  kits::LocationCoordinate2D targetLocation() const { return targetLocation_; }
  const kits::UserLocation& userLocation() const { return userLocation_; }
  bool isFinishLocationUser() const { return isFinishLocationUser_; }

 private:
  long long checkedRow() const { return selectedRowIndex_ >= 0 ? selectedRowIndex_ : 0; }
  void refreshCheckMarks();

  std::shared_ptr<kits::MapView> mapView_;
  std::unique_ptr<kits::MapSearcher> mapSearcher_;
  kits::PoiSearchResult poiSearchResult_;
  std::vector<kits::Poi> poiList_;
  std::shared_ptr<ui::TableView> tableView_;
  kits::LocationCoordinate2D targetLocation_;
  kits::UserLocation userLocation_;
  bool isFinishLocationUser_ = false;
  long long selectedRowIndex_ = -1;
};
