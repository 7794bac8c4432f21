#include "platform/host/DesktopHost.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/SdlVideo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace host {

namespace {

// The mouse is one finger; the wheel drags with another so a wheel turn
// never ends a press that is still down.
constexpr int kMouseFinger = 1;
constexpr int kWheelFinger = 2;

using DesktopClock = std::chrono::steady_clock;

// Video stays up until the process ends: quitting it unloads the X
// libraries SDL loaded, stranding what they still hold, and the next window
// would only load them again.
bool startVideo() {
  static bool started = sdlVideo()->SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  return started;
}

int pixels(double points, double zoom) { return std::max(1, static_cast<int>(std::lround(points * zoom))); }

}  // namespace

struct DesktopHost::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
};

DesktopHost::DesktopHost(double zoom, std::string title)
    : zoom_(zoom > 0 ? zoom : 1), title_(std::move(title)) {}

DesktopHost::~DesktopHost() { close(); }

bool DesktopHost::open() {
  if (sdl_) return true;
  if (!sdlVideo()) return false;
  sdlVideo()->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!startVideo()) {
    foundation::log(std::string("host: no display: ") + sdlVideo()->SDL_GetError());
    return false;
  }
  auto sdl = std::make_unique<Sdl>();
  const graphics::Rect screen = ui::Screen::main().bounds();
  sdl->window = sdlVideo()->SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 pixels(screen.size.width, zoom_), pixels(screen.size.height, zoom_), 0);
  if (sdl->window) sdl->renderer = sdlVideo()->SDL_CreateRenderer(sdl->window, -1, 0);
  if (!sdl->renderer) {
    foundation::log(std::string("host: cannot open the window: ") + sdlVideo()->SDL_GetError());
    if (sdl->window) sdlVideo()->SDL_DestroyWindow(sdl->window);
    return false;
  }
  sdl_ = std::move(sdl);
  // What an earlier window left in the queue is not this one's.
  sdlVideo()->SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  sdlVideo()->SDL_StartTextInput();
  exposed_ = true;
  return true;
}

bool DesktopHost::isOpen() const { return sdl_ != nullptr; }

std::uint32_t DesktopHost::windowId() const { return sdl_ ? sdlVideo()->SDL_GetWindowID(sdl_->window) : 0; }

void DesktopHost::close() {
  if (!sdl_) return;
  // A finger still down when the window goes would stay down forever.
  if (mouseDown_) release(mouseAt_, true);
  if (wheelDragging_) {
    wheelDragging_ = false;
    ui::Application::shared().sendTouches(ui::TouchPhase::Cancelled, {{kWheelFinger, wheelAt_}});
  }
  sdlVideo()->SDL_StopTextInput();
  if (sdl_->texture) sdlVideo()->SDL_DestroyTexture(sdl_->texture);
  sdlVideo()->SDL_DestroyRenderer(sdl_->renderer);
  sdlVideo()->SDL_DestroyWindow(sdl_->window);
  sdl_.reset();
}

void DesktopHost::run() {
  while (runFrame()) {
  }
}

bool DesktopHost::runFrame() {
  if (!sdl_) return false;
  const auto deadline = DesktopClock::now() + std::chrono::duration_cast<DesktopClock::duration>(
                                                  std::chrono::duration<double>(1 / kFramesPerSecond));
  pumpEvents();
  if (!sdl_) return false;
  stepWheelDrag();
  if (needsRedraw()) draw();
  auto& loop = foundation::RunLoop::main();
  do {
    loop.runOnce(std::max(DesktopClock::duration::zero(), deadline - DesktopClock::now()));
  } while (DesktopClock::now() < deadline);
  return sdl_ != nullptr;
}

void DesktopHost::pumpEvents() {
  SDL_Event event;
  while (sdl_ && sdlVideo()->SDL_PollEvent(&event)) handle(event);
}

void DesktopHost::handle(const SDL_Event& event) {
  if (!forThisWindow(event)) return;
  switch (event.type) {
    case SDL_QUIT:
      close();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) close();
      else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) release(mouseAt_, true);
      // Putting the window away is the phone's home button; bringing it
      // back returns the app to the foreground.
      else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) ui::Application::shared().enterBackground();
      else if (event.window.event == SDL_WINDOWEVENT_RESTORED) ui::Application::shared().becomeActive();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // The status bar is the system's: a click on it scrolls back to the
      // top, as a tap there does on the phone, and reaches no view.
      if (const graphics::Point at = toScreen(event.button.x, event.button.y); at.y < ui::Screen::main().applicationFrame().minY())
        ui::ScrollView::handleStatusBarTap();
      else
        press(at);
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) drag(toScreen(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) release(toScreen(event.button.x, event.button.y), false);
      break;
    case SDL_MOUSEWHEEL: {
      const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      wheel(toScreen(event.wheel.mouseX, event.wheel.mouseY), flip * event.wheel.preciseX, flip * event.wheel.preciseY);
      break;
    }
    case SDL_TEXTINPUT:
      ui::Keyboard::shared().type(event.text.text);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_BACKSPACE) ui::Keyboard::shared().deleteBackward();
      else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) ui::Keyboard::shared().type("\n");
      break;
    default:
      break;
  }
}

// Input with no window (no window manager gives focus) is the reader's;
// events of another window are not.
bool DesktopHost::forThisWindow(const SDL_Event& event) const {
  Uint32 id = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID == windowId();
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: id = event.button.windowID; break;
    case SDL_MOUSEMOTION: id = event.motion.windowID; break;
    case SDL_MOUSEWHEEL: id = event.wheel.windowID; break;
    case SDL_TEXTINPUT: id = event.text.windowID; break;
    case SDL_KEYDOWN: id = event.key.windowID; break;
    default: return true;
  }
  return id == 0 || id == windowId();
}

void DesktopHost::press(graphics::Point at) {
  // A wheel drag in progress gives way to the reader's press.
  if (wheelDragging_) {
    wheelDragging_ = false;
    wheelPending_ = {};
    ui::Application::shared().sendTouches(ui::TouchPhase::Ended, {{kWheelFinger, wheelAt_}});
  }
  mouseDown_ = true;
  mouseAt_ = at;
  ui::Application::shared().sendTouches(ui::TouchPhase::Began, {{kMouseFinger, at}});
}

void DesktopHost::drag(graphics::Point at) {
  mouseAt_ = at;
  ui::Application::shared().sendTouches(ui::TouchPhase::Moved, {{kMouseFinger, at}});
}

void DesktopHost::release(graphics::Point at, bool cancelled) {
  mouseDown_ = false;
  ui::Application::shared().sendTouches(cancelled ? ui::TouchPhase::Cancelled : ui::TouchPhase::Ended,
                                        {{kMouseFinger, at}});
}

void DesktopHost::wheel(graphics::Point at, double dx, double dy) {
  if (mouseDown_) return;
  if (scrollViewUnder(at, dx, dy)) return;
  if (!wheelDragging_ && wheelPending_.x == 0 && wheelPending_.y == 0) wheelAt_ = at;
  // Turning the wheel away from the reader shows what is above: the finger
  // moves down the page.
  wheelPending_.x -= dx * kWheelStep;
  wheelPending_.y += dy * kWheelStep;
  lastWheel_ = DesktopClock::now();
}

// A scroll view under the pointer scrolls by the wheel's step at once, as a
// desktop reader expects; a finger's drag would lose its first points to the
// scroll view's start-of-drag slop.
bool DesktopHost::scrollViewUnder(graphics::Point at, double dx, double dy) {
  for (auto view = ui::TouchSynthesizer::hitView(at); view; view = view->superview() ? view->superview()->shared_from_this() : nullptr) {
    auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
    if (!scroll || !scroll->isScrollEnabled()) continue;
    const graphics::Point low = scroll->minimumContentOffset(), high = scroll->maximumContentOffset();
    const graphics::Point from = scroll->contentOffset();
    const graphics::Point to{std::clamp(from.x + dx * kWheelStep, low.x, std::max(low.x, high.x)),
                             std::clamp(from.y - dy * kWheelStep, low.y, std::max(low.y, high.y))};
    scroll->setContentOffset(to);
    return true;
  }
  return false;
}

// The drag is spread over frames so recognizers see it begin, move and end
// at distinct times, as a finger's would be.
void DesktopHost::stepWheelDrag() {
  auto& app = ui::Application::shared();
  const bool pending = wheelPending_.x != 0 || wheelPending_.y != 0;
  if (pending && !wheelDragging_) {
    wheelDragging_ = true;
    app.sendTouches(ui::TouchPhase::Began, {{kWheelFinger, wheelAt_}});
  } else if (pending) {
    wheelAt_ = {wheelAt_.x + wheelPending_.x, wheelAt_.y + wheelPending_.y};
    wheelPending_ = {};
    app.sendTouches(ui::TouchPhase::Moved, {{kWheelFinger, wheelAt_}});
  } else if (wheelDragging_ &&
             DesktopClock::now() - lastWheel_ >= std::chrono::duration<double>(kWheelIdleSeconds)) {
    wheelDragging_ = false;
    // The finger rests before it lifts, so a scroll view stops where the
    // wheel left it instead of flinging on.
    app.sendTouches(ui::TouchPhase::Moved, {{kWheelFinger, wheelAt_}});
    app.sendTouches(ui::TouchPhase::Ended, {{kWheelFinger, wheelAt_}});
  }
}

bool DesktopHost::needsRedraw() const { return exposed_ || framesDrawn_ == 0 || renderer_.screenChanged(); }

void DesktopHost::draw() {
  const graphics::Image& frame = renderer_.renderScreen(zoom_);
  exposed_ = false;
  if (frame.isNull()) return;
  const int width = frame.pixelWidth(), height = frame.pixelHeight();
  int windowWidth = 0, windowHeight = 0;
  sdlVideo()->SDL_GetWindowSize(sdl_->window, &windowWidth, &windowHeight);
  // The app may have chosen another screen size since the window opened.
  if (windowWidth != width || windowHeight != height) sdlVideo()->SDL_SetWindowSize(sdl_->window, width, height);
  if (!sdl_->texture || sdl_->textureWidth != width || sdl_->textureHeight != height) {
    if (sdl_->texture) sdlVideo()->SDL_DestroyTexture(sdl_->texture);
    // Cairo's ARGB32 is native-endian 32-bit words, which is SDL's ARGB8888.
    sdl_->texture = sdlVideo()->SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    sdl_->textureWidth = width;
    sdl_->textureHeight = height;
    if (!sdl_->texture) {
      foundation::log(std::string("host: cannot make the frame texture: ") + sdlVideo()->SDL_GetError());
      return;
    }
  }
  sdlVideo()->SDL_UpdateTexture(sdl_->texture, nullptr, frame.pixelData(), frame.bytesPerRow());
  sdlVideo()->SDL_RenderClear(sdl_->renderer);
  sdlVideo()->SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  sdlVideo()->SDL_RenderPresent(sdl_->renderer);
  ++framesDrawn_;
}

}  // namespace host
