#include "platform/ui/FrameRenderer.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {

const graphics::Image& FrameRenderer::render(View& view, double scale) {
  view.layoutIfNeeded();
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
  return frame_;
}

}  // namespace ui
