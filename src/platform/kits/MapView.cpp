/*
 * Draws a pannable street grid around a centre coordinate at a zoom level, places annotation views
 * on their coordinates and can show the reader's location. Coordinates map linearly to points
 * through pointsPerDegree, and layout, panning and drawing all go through convertCoordinate and
 * center_. Annotation views come from the delegate or a default, are kept beside their annotation
 * in marked_, and go into reusable_ by identifier when removed. Region changes and location fixes
 * reach the delegate later through the main run loop, behind weak pointers, so a view that has
 * gone hears nothing.
 */
#include "platform/kits/MapView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/kits/PinAnnotationView.h"
#include "platform/kits/ReaderLocation.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace kits {

namespace {

constexpr double kTileSize = 256;
// Streets this far apart at zoom 15; the spacing doubles for each level less.
constexpr double kStreetDegrees = 0.002;
constexpr double kStreetZoom = 15;
// Every fifth street is an avenue.
constexpr int kAvenueEvery = 5;
constexpr double kDropHeight = 60;
constexpr double kUserDotSize = 16;

foundation::Duration seconds(double s) {
  // Fractional seconds become the run loop's duration; duration_cast truncates anything finer than
  // its tick.
  return std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(s));
}

}  // namespace

MapView::MapView(const graphics::Rect& frame)
    : ui::View(frame), center_(ReaderLocation::kDefault), pan_(std::make_shared<ui::PanGestureRecognizer>()) {
  // Streets and annotation views outside the frame are cut off at its edges.
  setClipsToBounds(true);
  setBackgroundColor(graphics::Color::fromHex("f2efe6"));
  // The recognizer lives in this view, so its action cannot outlive it.
  pan_->addTarget([this](ui::GestureRecognizer& recognizer) { handlePan(recognizer); });
  addGestureRecognizer(pan_);
}

MapView::~MapView() = default;

void MapView::setShowsUserLocation(bool shows) {
  if (shows == showsUserLocation_) return;
  showsUserLocation_ = shows;
  // Each change bumps the request number, so a delivery posted before it finds a different number
  // and does nothing.
  ++locationRequest_;
  setNeedsDisplay();
  if (!shows) return;
  std::weak_ptr<ui::View> weak = weak_from_this();
  const unsigned long long request = locationRequest_;
  foundation::RunLoop::main().post([weak, request] {
    if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->deliverLocation(request);
  });
}

void MapView::deliverLocation(unsigned long long request) {
  // A delivery counts only while the location is still shown and no newer toggle has happened
  // since it was posted.
  if (!showsUserLocation_ || request != locationRequest_) return;
  const ReaderLocation reading = ReaderLocation::current();
  // A failed reading keeps the previous fix, so the dot stays where it last was.
  if (reading.coordinate) userLocation_.setFix(*reading.coordinate);
  setNeedsDisplay();
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (reading.coordinate) {
    delegate->mapViewDidUpdateUserLocation(*this, userLocation_, true);
  } else {
    delegate->mapViewDidFailToLocateUserWithError(*this, reading.error);
  }
}

void MapView::setZoomLevel(double zoomLevel) {
  // Values outside kMinZoom to kMaxZoom are pinned to the nearer end.
  zoomLevel_ = std::clamp(zoomLevel, kMinZoom, kMaxZoom);
  setNeedsLayout();
  setNeedsDisplay();
}

void MapView::setCenterCoordinate(LocationCoordinate2D center, bool animated) {
  center_ = center;
  setNeedsLayout();
  setNeedsDisplay();
  // The delegate hears of the change later, not within this call.
  regionDidChange(animated);
}

void MapView::regionDidChange(bool animated) {
  std::weak_ptr<ui::View> weak = weak_from_this();
  // Each call starts its own timer, so several changes in a row produce several notifications.
  // Animated changes wait kCentringSeconds, and others wait only until the loop's next turn.
  foundation::RunLoop::main().addTimer(seconds(animated ? kCentringSeconds : 0), [weak, animated] {
    auto self = std::static_pointer_cast<MapView>(weak.lock());
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) delegate->mapViewRegionDidChangeAnimated(*self, animated);
  });
}

void MapView::handlePan(ui::GestureRecognizer& recognizer) {
  switch (recognizer.state()) {
    case ui::GestureState::Began:
      // The translation is measured from where the pan began, so the centre is recomputed from
      // panStart_ each time instead of adding up steps.
      panStart_ = center_;
      [[fallthrough]];
    case ui::GestureState::Changed: {
      // The ground follows the finger: the centre moves the other way.
      const graphics::Point moved = pan_->translationInView(this);
      const double scale = pointsPerDegree();
      // A finger moving down by one degree's worth of points moves the centre one degree north.
      // Latitude is kept within ±85 and longitude is not wrapped.
      center_ = {std::clamp(panStart_.latitude + moved.y / scale, -85.0, 85.0),
                 panStart_.longitude - moved.x / scale};
      setNeedsLayout();
      setNeedsDisplay();
      break;
    }
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
      // The delegate hears once when the pan ends, not on every move.
      regionDidChange(false);
      break;
    default:
      break;
  }
}

void MapView::addAnnotation(std::shared_ptr<Annotation> annotation) {
  if (!annotation) return;
  auto delegate = delegate_.lock();
  auto view = delegate ? delegate->mapViewViewForAnnotation(*this, annotation) : nullptr;
  // A default view has an empty identifier, so removeAnnotation never pools it for reuse.
  if (!view) view = std::make_shared<AnnotationView>(annotation, "");
  view->setAnnotation(annotation);
  // Under whatever the owner laid over the map.
  insertSubviewAtIndex(view, 0);
  const graphics::Point spot = convertCoordinate(annotation->coordinate());
  view->setCenter(spot);
  auto pin = std::dynamic_pointer_cast<PinAnnotationView>(view);
  // A dropping pin starts kDropHeight points above its spot and animates down. layoutSubviews
  // leaves it alone while the animation runs.
  if (pin && pin->animatesDrop()) {
    view->setCenter({spot.x, spot.y - kDropHeight});
    ui::View::animate(PinAnnotationView::kDropSeconds, [view, spot] { view->setCenter(spot); });
  }
  marked_.push_back({std::move(annotation), view});
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
  // Annotations match by pointer identity, and only the first match is removed.
  auto found = std::find_if(marked_.begin(), marked_.end(), [&](const Marked& m) { return m.annotation == annotation; });
  if (found == marked_.end()) return;
  auto view = found->view;
  marked_.erase(found);
  view->removeFromSuperview();
  view->setAnnotation(nullptr);
  // Views with an empty identifier are simply let go.
  if (!view->reuseIdentifier().empty()) reusable_[view->reuseIdentifier()].push_back(view);
}

std::vector<std::shared_ptr<Annotation>> MapView::annotations() const {
  std::vector<std::shared_ptr<Annotation>> all;
  for (const auto& m : marked_) all.push_back(m.annotation);
  return all;
}

std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const Annotation& annotation) const {
  for (const auto& m : marked_) {
    if (m.annotation.get() == &annotation) return m.view;
  }
  return nullptr;
}

// Returns the most recently removed view of that identifier, deselected by prepareForReuse, or
// null when none is waiting.
std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
  auto found = reusable_.find(identifier);
  if (found == reusable_.end() || found->second.empty()) return nullptr;
  auto view = found->second.back();
  found->second.pop_back();
  view->prepareForReuse();
  return view;
}

// The world is 256 points wide at zoom 0 and doubles with each level: 256 × 2^zoom / 360 points
// per degree, for example 0.711 at zoom 0.
double MapView::pointsPerDegree() const { return kTileSize * std::exp2(zoomLevel_) / 360; }

graphics::Point MapView::convertCoordinate(LocationCoordinate2D coordinate) const {
  const graphics::Rect box = bounds();
  const double scale = pointsPerDegree();
  // North is up, so a larger latitude gives a smaller y. A point 0.001° east of the centre at zoom
  // 15 lies about 23.3 points right of the middle.
  return {box.width() / 2 + (coordinate.longitude - center_.longitude) * scale,
          box.height() / 2 - (coordinate.latitude - center_.latitude) * scale};
}

void MapView::layoutSubviews() {
  for (const auto& m : marked_) {
    // Views still animating are skipped so that a drop is not cut short.
    if (m.view->layer().animationKeys().empty()) m.view->setCenter(convertCoordinate(m.annotation->coordinate()));
  }
}

void MapView::drawStreets(graphics::Canvas& canvas) const {
  const graphics::Rect box = bounds();
  const double scale = pointsPerDegree();
  // The spacing uses the rounded zoom, so it changes in whole doublings. At zoom 13.4 it is 0.002
  // × 2^(15−13) = 0.008°.
  const double spacing = kStreetDegrees * std::exp2(kStreetZoom - std::round(zoomLevel_));
  const graphics::Color street = graphics::Color::white();
  const graphics::Color avenue = graphics::Color::fromHex("f7d98b");
  auto lineStyle = [&](long index, double& width) {
    // Each street index that is a multiple of five, negative ones included, draws as a 6-point
    // avenue; the rest are 3 points wide.
    const bool isAvenue = index % kAvenueEvery == 0;
    width = isAvenue ? 6 : 3;
    return isAvenue ? avenue : street;
  };
  const double west = center_.longitude - box.width() / 2 / scale;
  // Starts at the last grid line west of the left edge and steps east until a line lies more than
  // 6 points (the widest line) past the right edge.
  for (long i = static_cast<long>(std::floor(west / spacing));; ++i) {
    const double x = convertCoordinate({center_.latitude, i * spacing}).x;
    if (x > box.width() + 6) break;
    double width = 0;
    const graphics::Color colour = lineStyle(i, width);
    canvas.fillRect({x - width / 2, 0, width, box.height()}, colour);
  }
  const double north = center_.latitude + box.height() / 2 / scale;
  // Starts at the first grid line north of the top edge and steps south, with y growing, until a
  // line lies past the bottom edge.
  for (long i = static_cast<long>(std::ceil(north / spacing));; --i) {
    const double y = convertCoordinate({i * spacing, center_.longitude}).y;
    if (y > box.height() + 6) break;
    double width = 0;
    const graphics::Color colour = lineStyle(i, width);
    canvas.fillRect({0, y - width / 2, box.width(), width}, colour);
  }
}

void MapView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  drawStreets(canvas);
  // The dot is drawn only while showing the location and after at least one fix.
  if (!showsUserLocation_ || !userLocation_.isLocated()) return;
  const graphics::Point dot = convertCoordinate(userLocation_.coordinate());
  // A white ring 2 points wider on each side is drawn first, so the blue 16-point dot sits on a
  // 20-point white disc.
  canvas.fillRoundedRect({dot.x - kUserDotSize / 2 - 2, dot.y - kUserDotSize / 2 - 2, kUserDotSize + 4,
                          kUserDotSize + 4},
                         kUserDotSize / 2 + 2, graphics::Color::white());
  canvas.fillRoundedRect({dot.x - kUserDotSize / 2, dot.y - kUserDotSize / 2, kUserDotSize, kUserDotSize},
                         kUserDotSize / 2, graphics::Color::fromHex("2f7cf6"));
}

}  // namespace kits
