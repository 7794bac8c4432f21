#pragma once
#include <memory>
#include <string>

#include "platform/kits/LocationCoordinate2D.h"
#include "platform/kits/MapSearcher.h"
#include "platform/kits/MapSearcherDelegate.h"
#include "platform/kits/MapViewDelegate.h"
#include "platform/kits/PoiSearchResult.h"
#include "publish/selectAddressMapViewControllerDelegate.h"

namespace kits {
class MapView;
}
namespace ui {
class Label;
class View;
class ViewController;
}  // namespace ui

// The compose screen's place label and what fills it: a hidden map that
// finds the reader once and writes the nearest place's title into the
// label, and the map place picker, whose choice replaces the label.
//
// The compose screen owns one (made with make_shared) for its whole life:
// in viewDidLoad it calls initMapView(view, toolbar's addressLbl) and then
// sets the label to kBlankLabel; the toolbar's place row calls
// gotoSelectAddress(screen). The nearest place lands only while the label
// still shows kBlankLabel, so it never replaces a place the reader chose.
class PlaceLabelLocator : public kits::MapViewDelegate,
                          public kits::MapSearcherDelegate,
                          public selectAddressMapViewControllerDelegate,
                          public std::enable_shared_from_this<PlaceLabelLocator> {
 public:
  // The label before a place is known: three blanks.
  static constexpr const char* kBlankLabel = "   ";

  PlaceLabelLocator();
  ~PlaceLabelLocator() override;

  // The hidden map, 0.1 points wide, in the screen's view, asking for the
  // reader's location.
  void initMapView(ui::View& screenView, std::weak_ptr<ui::Label> addressLbl);
  void searchNearLocationWithLocation(kits::LocationCoordinate2D coordinate);
  // Presents the map place picker over the screen, with this as the receiver.
  void gotoSelectAddress(ui::ViewController& screen);
  void didSelectedAddress(const std::string& address) override;

  void mapViewDidUpdateUserLocation(kits::MapView& mapView, const kits::UserLocation& location,
                                    bool updatingLocation) override;
  void mapViewDidFailToLocateUserWithError(kits::MapView& mapView, const kits::MapError& error) override;
  void searchWithPoiSearchOption(const kits::PoiSearchOption& option, const kits::PoiSearchResult& result) override;
  void searchWithSearchOption(const kits::PoiSearchOption& option, const kits::MapError& error) override;

  const std::shared_ptr<kits::MapView>& mapView() const { return mapView_; }
  const kits::PoiSearchResult& poiSearchResult() const { return poiSearchResult_; }

 private:
  std::shared_ptr<kits::MapView> mapView_;
  std::unique_ptr<kits::MapSearcher> mapSearcher_;
  kits::PoiSearchResult poiSearchResult_;
  std::weak_ptr<ui::Label> addressLbl_;
};
