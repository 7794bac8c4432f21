/*
 * Draws a view, or the whole screen, into one image that is reused from frame to frame, and closes
 * each frame on the kept scroll pixels. renderScreen records the display generation and the window
 * count. screenChanged compares these to decide whether a new frame is needed.
 */
#include "platform/ui/FrameRenderer.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

const graphics::Image& FrameRenderer::render(View& view, double scale) {
  view.layoutIfNeeded();
  // The last frame is moved into the canvas and taken back afterwards, so frame_ holds the new
  // image once drawing ends.
  graphics::Canvas canvas(view.bounds().size, renderScale(scale), std::move(frame_));
  renderView(view, canvas, foundation::now(), &kept_);
  kept_.endFrame();
  frame_ = canvas.takeImage();
  return frame_;
}

const graphics::Image& FrameRenderer::renderScreen(double scale) {
  Application::shared().layoutIfNeeded();
  graphics::Canvas canvas(Screen::main().bounds().size, renderScale(scale), std::move(frame_));
  ui::renderScreen(canvas, foundation::now(), &kept_);
  kept_.endFrame();
  frame_ = canvas.takeImage();
  // Taken after the drawing: its layout pass may itself have changed things.
  screenDrawn_ = true;
  drawnGeneration_ = View::displayGeneration();
  drawnWindows_ = Application::shared().windows().size();
  return frame_;
}

bool FrameRenderer::screenChanged() const {
  if (!screenDrawn_ || View::displayGeneration() != drawnGeneration_) return true;
  const auto windows = Application::shared().windows();
  if (windows.size() != drawnWindows_) return true;
  // With the generation and window count unchanged, only a window that has something animating in
  // its tree calls for a new frame.
  return std::any_of(windows.begin(), windows.end(), [](const auto& window) { return animatesInTree(*window); });
}

}  // namespace ui
