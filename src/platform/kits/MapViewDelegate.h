#pragma once
#include <memory>

#include "platform/kits/Annotation.h"
#include "platform/kits/MapError.h"
#include "platform/kits/UserLocation.h"

namespace kits {

class AnnotationView;
class MapView;

// Hears a map, on the main thread. Every operation is optional.
class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  virtual void mapViewDidUpdateUserLocation(MapView&, const UserLocation&, bool /*updatingLocation*/) {}
  virtual void mapViewDidFailToLocateUserWithError(MapView&, const MapError&) {}
  // After a drag has ended or the centre was set (when set animated, once
  // the animation is over). A zoom set in code reports nothing.
  virtual void mapViewRegionDidChangeAnimated(MapView&, bool /*animated*/) {}
  // None: the map shows its own dot.
  virtual std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) {
    return nullptr;
  }
};

}  // namespace kits
