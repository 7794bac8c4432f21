#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"

namespace ui {
class ImageView;
}

namespace web {

// The pictures of one page, loaded once each through the app's image
// loader (its caches, size cap and http(s)-only rule) and kept while the
// page shows. Main thread only; going away cancels what is pending.
class PageImages {
 public:
  // Called after a picture arrives, so the page can lay out again.
  explicit PageImages(std::function<void()> onArrival);
  ~PageImages();
  PageImages(const PageImages&) = delete;
  PageImages& operator=(const PageImages&) = delete;

  // Starts loading the absolute address unless known already.
  void fetch(const std::string& url);
  // No image until it has arrived (or when it never will).
  graphics::Image image(const std::string& url) const;
  bool hasPending() const;

 private:
  struct Entry {
    // The loader serves views; this one only carries the picture.
    std::shared_ptr<ui::ImageView> holder;
    graphics::Image image;
    bool pending = true;
  };
  struct State {
    std::map<std::string, Entry> entries;
    std::function<void()> onArrival;
    // A picture served at once is read by the layout asking for it; telling
    // the page then would lay it out again from inside its own layout.
    bool fetching = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace web
