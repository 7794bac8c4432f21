/*
 * Fills the compose screen's place label from the reader's first location fix and from the map
 * place picker. initMapView must run first, on an object held by a shared_ptr, since it hands
 * shared_from_this() to the searcher and to the hidden map as their delegate. The first fix or a
 * failure turns location off; a fix starts one nearby search, whose first place's title is written
 * only while the label still shows kBlankLabel. The picker's non-empty choice always replaces the
 * label, and the label is held weakly, so writes to a gone label are dropped.
 */
#include "publish/PlaceLabelLocator.h"

#include "platform/foundation/Log.h"
#include "platform/kits/MapView.h"
#include "platform/kits/ReaderLocation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "publish/MyAddressController.h"
#include "publish/SelectAddressMapViewController.h"

PlaceLabelLocator::PlaceLabelLocator() : mapSearcher_(std::make_unique<kits::MapSearcher>()) {}

PlaceLabelLocator::~PlaceLabelLocator() {
  // Nothing to undo when initMapView never ran; otherwise the map loses this delegate and stops
  // locating before this object goes.
  if (!mapView_) return;
  mapView_->setDelegate({});
  mapView_->setShowsUserLocation(false);
}

void PlaceLabelLocator::initMapView(ui::View& screenView, std::weak_ptr<ui::Label> addressLbl) {
  addressLbl_ = std::move(addressLbl);
  mapSearcher_->setDelegate(std::static_pointer_cast<kits::MapSearcherDelegate>(shared_from_this()));
  mapView_ = std::make_shared<kits::MapView>(graphics::Rect{0, 0, 0.1, 0.1});
  mapView_->setDelegate(std::static_pointer_cast<kits::MapViewDelegate>(shared_from_this()));
  screenView.addSubview(mapView_);
  mapView_->setShowsUserLocation(true);
}

// Only the first fix counts.
void PlaceLabelLocator::mapViewDidUpdateUserLocation(kits::MapView& mapView, const kits::UserLocation& location,
                                                     bool) {
  // Location goes off before the search starts, so no later fix starts another one; the third
  // argument is not used.
  mapView.setShowsUserLocation(false);
  searchNearLocationWithLocation(location.coordinate());
}

void PlaceLabelLocator::mapViewDidFailToLocateUserWithError(kits::MapView& mapView, const kits::MapError& error) {
  foundation::log("localtion failed：" + error.domain);
  mapView.setShowsUserLocation(false);
  // Only a refused location brings the alert; any other failure is just logged.
  if (error.code == kits::ReaderLocation::kDenied) MyAddressController::showLocationAlert();
}

void PlaceLabelLocator::searchNearLocationWithLocation(kits::LocationCoordinate2D coordinate) {
  mapSearcher_->searchWithPoiSearchOption(MyAddressController::nearbySearchOption(coordinate));
}

void PlaceLabelLocator::searchWithPoiSearchOption(const kits::PoiSearchOption&, const kits::PoiSearchResult& result) {
  poiSearchResult_ = result;
  auto label = addressLbl_.lock();
  // Skipped when the label is gone, the search found nothing, or the label no longer shows
  // kBlankLabel. For example, label "   " and results [A, B] give A's title.
  if (label && !result.data.empty() && label->text() == kBlankLabel) label->setText(result.data.front().title);
  MyAddressController::logSearchResult(result);
}

void PlaceLabelLocator::searchWithSearchOption(const kits::PoiSearchOption&, const kits::MapError& error) {
  MyAddressController::logSearchError(error);
}

void PlaceLabelLocator::gotoSelectAddress(ui::ViewController& screen) {
  auto picker = std::make_shared<SelectAddressMapViewController>();
  // The picker's choice comes back to didSelectedAddress on this object.
  picker->setMyDelegate(std::static_pointer_cast<selectAddressMapViewControllerDelegate>(shared_from_this()));
  screen.presentViewController(picker, true);
}

void PlaceLabelLocator::didSelectedAddress(const std::string& address) {
  auto label = addressLbl_.lock();
  // An empty address leaves the label as it was.
  if (label && !address.empty()) label->setText(address);
}
