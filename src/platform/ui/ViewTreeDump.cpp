/*
 * Serializes view trees to JSON. dumpViewTree writes one node per view and recurses into the
 * subviews in order. dumpScreen lays out the application first, then dumps each shown window in
 * the order the application lists them, adding its level and key state. colorText turns colours
 * into lowercase hex for these nodes.
 */
#include "platform/ui/ViewTreeDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewFinder.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Clamps to 0..1 and rounds to the nearest value: 0.5 gives 128, and 1.2 gives 255.
int channel(double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

}  // namespace

std::string colorText(graphics::Color color) {
  // Nine bytes hold eight hex digits and the terminator.
  char text[9];
  // Alpha of 1 or more gives six digits, so pure red is "ff0000", while red at alpha 0.5 is
  // "ff000080".
  if (color.alpha >= 1) {
    std::snprintf(text, sizeof text, "%02x%02x%02x", channel(color.red), channel(color.green), channel(color.blue));
  } else {
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", channel(color.red), channel(color.green),
                  channel(color.blue), channel(color.alpha));
  }
  return text;
}

foundation::Json dumpViewTree(const View& view) {
  const graphics::Rect f = view.frame();
  foundation::Json node = {{"class", view.className()}, {"frame", {f.x(), f.y(), f.width(), f.height()}}};
  if (const std::string text = ViewFinder::text(view); !text.empty()) node["text"] = text;
  if (auto* label = dynamic_cast<const Label*>(&view)) node["textColor"] = colorText(label->displayedText().color);
  // An image view whose image has an empty name gets no "image" key.
  if (auto* imageView = dynamic_cast<const ImageView*>(&view); imageView && !imageView->image().name().empty()) {
    node["image"] = imageView->image().name();
  }
  // Clear backgrounds are left out, while hidden, alpha and tag are always written.
  if (!view.backgroundColor().isClear()) node["color"] = colorText(view.backgroundColor());
  node["hidden"] = view.isHidden();
  node["alpha"] = view.alpha();
  node["tag"] = view.tag();
  if (!view.subviews().empty()) {
    foundation::Json subviews = foundation::Json::array();
    for (auto& sub : view.subviews()) subviews.push_back(dumpViewTree(*sub));
    node["subviews"] = std::move(subviews);
  }
  return node;
}

foundation::Json dumpScreen() {
  auto& app = Application::shared();
  // Layout runs first so that the frames reflect any layout still pending.
  app.layoutIfNeeded();
  foundation::Json windows = foundation::Json::array();
  for (auto& window : app.windows()) {
    if (window->isHidden()) continue;
    foundation::Json node = dumpViewTree(*window);
    node["level"] = window->windowLevel();
    node["key"] = window->isKeyWindow();
    windows.push_back(std::move(node));
  }
  return windows;
}

}  // namespace ui
