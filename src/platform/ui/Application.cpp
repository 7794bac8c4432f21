/*
 * The process-wide application object. Shown windows are held weakly in showing order, and a
 * history stack lets the key pass back to an earlier window when the key window hides or is
 * destroyed. Touches from screen points are routed to the topmost window that hit-tests them, with
 * their gesture recognizers attached and taps counted across quick repeats. Life-state changes
 * call the delegate in order, and URLs go to per-scheme handlers on a later run-loop turn. The
 * private windowShown, windowHidden and windowBecameKey hooks keep the window and key lists
 * current.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Taps count up while each lands this soon after the last lift, this close.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 44;

// Seconds on the run loop's clock, so tap times can be compared by subtraction.
double clockSeconds() {
  return std::chrono::duration<double>(foundation::now().time_since_epoch()).count();
}

// Takes the part before the first colon, in lower case; without a colon it returns an empty
// scheme.
std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

}  // namespace

Application& Application::shared() {
  static Application application;
  return application;
}

void Application::prune() {
  // Drops windows that have been destroyed.
  std::erase_if(windows_, [](auto& w) { return w.expired(); });
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> live;
  for (auto& weak : windows_)
    if (auto w = weak.lock()) live.push_back(w);
  // Stable: within a level the later shown lies above.
  std::stable_sort(live.begin(), live.end(), [](auto& a, auto& b) { return a->windowLevel() < b->windowLevel(); });
  return live;
}

void Application::windowShown(const std::shared_ptr<Window>& window) {
  if (!window) return;
  prune();
  // A window shown again moves to the end, the top of its level.
  std::erase_if(windows_, [&](auto& w) { return w.lock() == window; });
  windows_.push_back(window);
}

std::shared_ptr<Window> Application::mainWindow() const {
  // The delegate's answer wins; otherwise the lowest visible normal-level window is used.
  if (delegate_)
    if (auto window = delegate_->mainWindow()) return window;
  for (auto& window : windows())
    if (window->windowLevel() == Window::kLevelNormal && !window->isHidden()) return window;
  return nullptr;
}

std::shared_ptr<Window> Application::keyWindow() const {
  if (auto key = keyWindow_.lock()) return key;
  // A key window that was let go hands the key back, as a hidden one does.
  for (auto it = keyHistory_.rbegin(); it != keyHistory_.rend(); ++it)
    if (auto previous = it->lock(); previous && !previous->isHidden()) return previous;
  return nullptr;
}

void Application::windowHidden(const Window* window) {
  // Hiding any window other than the key window changes nothing.
  if (keyWindow().get() != window) return;
  // The key goes back to the last key window still on the screen.
  keyWindow_.reset();
  // Entries are popped until a visible window other than this one is found; dead or hidden ones
  // are discarded on the way.
  while (!keyHistory_.empty()) {
    auto previous = keyHistory_.back().lock();
    keyHistory_.pop_back();
    if (previous && previous.get() != window && !previous->isHidden()) {
      keyWindow_ = previous;
      break;
    }
  }
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window) {
  if (!window) return;
  auto current = keyWindow();
  if (current == window) return;
  // The old key window goes on the history; dead entries and the new key are then removed, so the
  // new key never lies in its own history.
  if (current) keyHistory_.push_back(current);
  std::erase_if(keyHistory_, [&](auto& w) { return w.expired() || w.lock() == window; });
  keyWindow_ = window;
}

void Application::layoutIfNeeded() {
  for (auto& w : windows())
    if (!w->isHidden()) w->layoutIfNeeded();
}

std::shared_ptr<Window> Application::windowAt(graphics::Point point, std::shared_ptr<View>& hit) const {
  auto all = windows();
  // Searches top down, and the first visible window whose hit test returns a view wins.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Window& w = **it;
    if (w.isHidden()) continue;
    if ((hit = w.hitTest(w.convertPointFromScreen(point)))) return *it;
  }
  return nullptr;
}

// Collects recognizers from the landing view outward, nearest first, keeping only those whose
// mayReceive accepts the touch.
void Application::attachRecognizers(Touch& touch) const {
  // The recognizers of the view the finger landed in, then of each view above it.
  for (View* v = touch.view().get(); v; v = v->superview())
    for (auto& r : v->gestureRecognizers())
      if (r->mayReceive(touch)) touch.recognizers_.push_back(r);
}

void Application::sendTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
  // Lays out first, so hit tests see current frames.
  layoutIfNeeded();
  const double now = clockSeconds();
  std::vector<std::shared_ptr<Touch>> changed;
  for (const TouchPoint& p : points) {
    if (phase == TouchPhase::Began) {
      // A finger whose identifier is already down is ignored.
      if (active_.count(p.identifier)) continue;
      std::shared_ptr<View> hit;
      auto window = windowAt(p.location, hit);
      if (!window) continue;
      // Example: a lift at 10.0 s at (100,100) and a touch at 10.3 s at (120,110) lie 22.4 points
      // and 0.3 s apart, so the count goes on from the last one. Only the last lift is remembered,
      // whatever its finger.
      const bool repeat = now - lastTapTime_ <= kMultiTapInterval &&
                          std::hypot(p.location.x - lastTapLocation_.x, p.location.y - lastTapLocation_.y) <=
                              kMultiTapDistance;
      const int taps = repeat ? lastTapCount_ + 1 : 1;
      auto touch = std::make_shared<Touch>(p.identifier, window, hit, window->convertPointFromScreen(p.location), taps, now);
      attachRecognizers(*touch);
      active_[p.identifier] = touch;
      changed.push_back(touch);
      continue;
    }
    auto it = active_.find(p.identifier);
    if (it == active_.end()) continue;
    Touch& touch = *it->second;
    touch.previous_ = touch.location_;
    // Converted in the window where the touch began, even if the finger is now over another.
    touch.location_ = touch.window()->convertPointFromScreen(p.location);
    touch.phase_ = phase;
    touch.timestamp_ = now;
    changed.push_back(it->second);
  }
  // One event per window, in the order the windows were first touched.
  while (!changed.empty()) {
    auto window = changed.front()->window();
    TouchSet mine;
    // erase_if keeps the remaining touches in order while it moves this window's group out.
    std::erase_if(changed, [&](auto& t) {
      if (t->window() != window) return false;
      mine.push_back(t);
      return true;
    });
    window->sendEvent(Event(mine, now));
  }
  // Only ending or cancelled touches leave active_; a cancel does not update the tap record.
  if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled) return;
  for (const TouchPoint& p : points) {
    auto it = active_.find(p.identifier);
    if (it == active_.end()) continue;
    if (phase == TouchPhase::Ended) {
      lastTapTime_ = now;
      lastTapLocation_ = p.location;
      lastTapCount_ = it->second->tapCount();
    }
    active_.erase(it);
  }
}

bool Application::launch(const foundation::Json& options) {
  bool ok = true;
  // The app becomes active even when the delegate returns false.
  if (delegate_) ok = delegate_->didFinishLaunchingWithOptions(*this, options);
  becomeActive();
  return ok;
}

void Application::resignActive() {
  if (state_ != ApplicationState::Active) return;
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->willResignActive(*this);
}

void Application::enterBackground() {
  // From Active, the delegate sees willResignActive before didEnterBackground.
  resignActive();
  if (state_ == ApplicationState::Background) return;
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
  if (state_ != ApplicationState::Background) return;
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->willEnterForeground(*this);
}

void Application::becomeActive() {
  if (state_ == ApplicationState::Active) return;
  // From Background, willEnterForeground comes before didBecomeActive.
  if (state_ == ApplicationState::Background) enterForeground();
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->didBecomeActive(*this);
}

void Application::terminate() {
  // The state is left unchanged.
  if (delegate_) delegate_->willTerminate(*this);
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication) {
  return delegate_ && delegate_->openURL(*this, url, sourceApplication);
}

void Application::deliverDeviceToken(const std::vector<std::uint8_t>& token) {
  if (delegate_) delegate_->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::deliverRegistrationError(const std::string& error) {
  if (delegate_) delegate_->didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

std::optional<FetchResult> Application::deliverRemoteNotification(const foundation::Json& userInfo) {
  std::optional<FetchResult> result;
  // Only a completion called before the delegate returns shows up in the result; otherwise nullopt
  // is returned.
  if (delegate_) delegate_->didReceiveRemoteNotification(*this, userInfo, [&result](FetchResult r) { result = r; });
  return result;
}

bool Application::deliverNotificationAction(const std::string& identifier, const foundation::Json& userInfo) {
  bool completed = false;
  if (delegate_) delegate_->handleActionWithIdentifier(*this, identifier, userInfo, [&completed] { completed = true; });
  return completed;
}

bool Application::openURL(const std::string& url) {
  // Recorded even when no handler takes it.
  openedURLs_.push_back(url);
  auto it = urlHandlers_.find(schemeOf(url));
  if (it == urlHandlers_.end()) return false;
  // The other app runs after this one has gone on, as an app switch does.
  auto handler = it->second;
  // The handler is copied, so removing it before the turn does not stop this delivery.
  foundation::dispatchMain([handler, url] { handler(url); });
  return true;
}

bool Application::canOpenURL(const std::string& url) const { return urlHandlers_.count(schemeOf(url)) > 0; }

void Application::setURLHandler(const std::string& scheme, std::function<void(const std::string&)> handler) {
  // Appending ':' runs the name through schemeOf, so "MyApp" and "myapp" share one key.
  urlHandlers_[schemeOf(scheme + ":")] = std::move(handler);
}

void Application::removeURLHandler(const std::string& scheme) { urlHandlers_.erase(schemeOf(scheme + ":")); }

void Application::registerUserNotificationSettings(int types) {
  notificationTypes_ = types;
  // The delegate is read at that later turn, not now.
  foundation::dispatchMain([types] {
    Application& app = shared();
    if (app.delegate_) app.delegate_->didRegisterUserNotificationSettings(app, types);
  });
}

void Application::reset() {
  delegate_.reset();
  state_ = ApplicationState::Inactive;
  // Windows are only forgotten, not hidden.
  windows_.clear();
  keyWindow_.reset();
  keyHistory_.clear();
  active_.clear();
  lastTapTime_ = -1;
  lastTapCount_ = 0;
  urlHandlers_.clear();
  openedURLs_.clear();
  registeredForRemote_ = false;
  notificationTypes_ = 0;
  statusBarStyle_ = StatusBarStyle::Default;
  statusBarHidden_ = false;
  badge_ = 0;
}

}  // namespace ui
