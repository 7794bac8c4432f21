#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/Annotation.h"
#include "platform/kits/AnnotationView.h"
#include "platform/kits/LocationCoordinate2D.h"
#include "platform/kits/MapViewDelegate.h"
#include "platform/kits/UserLocation.h"
#include "platform/ui/View.h"

namespace ui {
class GestureRecognizer;
class PanGestureRecognizer;
}  // namespace ui

namespace kits {

// The map view kit's map, drawn rather than loaded: a street grid around a
// centre coordinate at a zoom level (256 · 2^zoom points span the earth's
// 360 degrees), the reader's position as a blue dot while it is shown, and
// annotation views. A finger drags it. Switching the user's location on
// asks the reader's location (ReaderLocation) and reports it on a later
// turn of the main loop, unless the location has been switched off since.
class MapView : public ui::View {
 public:
  static constexpr double kMinZoom = 3;
  static constexpr double kMaxZoom = 20;
  static constexpr double kDefaultZoom = 12;
  static constexpr double kCentringSeconds = 0.3;

  explicit MapView(const graphics::Rect& frame = {});
  ~MapView() override;

  void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

  bool showsUserLocation() const { return showsUserLocation_; }
  void setShowsUserLocation(bool shows);
  const UserLocation& userLocation() const { return userLocation_; }

  double zoomLevel() const { return zoomLevel_; }
  void setZoomLevel(double zoomLevel);
  LocationCoordinate2D centerCoordinate() const { return center_; }
  void setCenterCoordinate(LocationCoordinate2D center, bool animated = false);

  void addAnnotation(std::shared_ptr<Annotation> annotation);
  void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
  std::vector<std::shared_ptr<Annotation>> annotations() const;
  std::shared_ptr<AnnotationView> viewForAnnotation(const Annotation& annotation) const;
  // A view given up with its annotation, or none (the caller makes one).
  std::shared_ptr<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);

  // Where the coordinate lies in the map's bounds.
  graphics::Point convertCoordinate(LocationCoordinate2D coordinate) const;

  void layoutSubviews() override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  struct Marked {
    std::shared_ptr<Annotation> annotation;
    std::shared_ptr<AnnotationView> view;
  };

  double pointsPerDegree() const;
  void handlePan(ui::GestureRecognizer& recognizer);
  void regionDidChange(bool animated);
  void deliverLocation(unsigned long long request);
  void drawStreets(graphics::Canvas& canvas) const;

  std::weak_ptr<MapViewDelegate> delegate_;
  LocationCoordinate2D center_;
  double zoomLevel_ = kDefaultZoom;
  bool showsUserLocation_ = false;
  // Counts the switch-ons, so a fix asked before a switch-off never lands.
  unsigned long long locationRequest_ = 0;
  UserLocation userLocation_;
  std::vector<Marked> marked_;
  std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reusable_;
  std::shared_ptr<ui::PanGestureRecognizer> pan_;
  LocationCoordinate2D panStart_;
};

}  // namespace kits
