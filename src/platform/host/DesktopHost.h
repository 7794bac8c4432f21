#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/FrameRenderer.h"

union SDL_Event;

namespace host {

// The phone's screen as one desktop window: it draws every shown window of
// the application, turns the mouse into a finger (press, drag, release; a
// click on the status bar scrolls to the top; the wheel scrolls the scroll
// view under the pointer, or makes a short drag where there is none) and the
// keyboard into typing for the first responder, sends the app to the
// background while the window is minimised, and runs the main run loop
// between frames.
// A point is `zoom` desktop pixels. Main thread only; one host at a time.
class DesktopHost {
 public:
  static constexpr double kFramesPerSecond = 60;
  // How far one wheel notch drags, in points.
  static constexpr double kWheelStep = 40;
  // A wheel drag ends when no notch came for this long.
  static constexpr double kWheelIdleSeconds = 0.12;

  explicit DesktopHost(double zoom = 1, std::string title = "岚汐报事");
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window at the main screen's size; false (and logged) when
  // there is no display or the window cannot be made.
  bool open();
  bool isOpen() const;
  // Frames until the window is closed.
  void run();
  // One frame: the desktop's events, a redraw when something changed or is
  // animating, then the run loop until the frame's time is up. False once
  // the window has been closed.
  bool runFrame();

  double zoom() const { return zoom_; }
  // The window's id, which events meant for it carry.
  std::uint32_t windowId() const;
  // The last picture shown, in desktop pixels; no image before the first.
  const graphics::Image& lastFrame() const { return renderer_.lastFrame(); }
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // A point on the phone's screen in window pixels and back.
  graphics::Point toScreen(double x, double y) const { return {x / zoom_, y / zoom_}; }
  graphics::Point toWindow(graphics::Point point) const { return {point.x * zoom_, point.y * zoom_}; }

 private:
  struct Sdl;

  void pumpEvents();
  bool needsRedraw() const;
  void draw();
  void handle(const SDL_Event& event);
  bool forThisWindow(const SDL_Event& event) const;
  bool scrollViewUnder(graphics::Point at, double dx, double dy);
  void press(graphics::Point at);
  void drag(graphics::Point at);
  void release(graphics::Point at, bool cancelled);
  void wheel(graphics::Point at, double dx, double dy);
  void stepWheelDrag();
  void close();

  double zoom_;
  std::string title_;
  std::unique_ptr<Sdl> sdl_;
  ui::FrameRenderer renderer_;
  std::uint64_t framesDrawn_ = 0;
  bool exposed_ = true;
  bool mouseDown_ = false;
  graphics::Point mouseAt_;
  bool wheelDragging_ = false;
  graphics::Point wheelAt_;
  graphics::Point wheelPending_;
  // Desktop time, not the run loop's: the wheel is the reader's hand.
  std::chrono::steady_clock::time_point lastWheel_{};
};

}  // namespace host
