#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace ui {
class ImageView;
}

namespace web {

// The pictures of one page, loaded once each through the app's image
// loader (its caches, size cap and http(s)-only rule) and kept while the
// page shows. A page read off the main loop asks for its pictures there,
// and its layout may read them there while the main loop takes them in;
// the rest is the main thread's. Going away cancels what is pending.
class PageImages {
 public:
  // Called after a picture arrives, so the page can lay out again.
  explicit PageImages(std::function<void()> onArrival);
  ~PageImages();
  PageImages(const PageImages&) = delete;
  PageImages& operator=(const PageImages&) = delete;

  // Starts loading the absolute address unless known already; off the
  // main loop, keeps it for fetchQueued.
  void fetch(const std::string& url);
  // On the main loop: starts what was asked off it. False when nothing was.
  bool fetchQueued();
  // No image until it has arrived (or when it never will).
  graphics::Image image(const std::string& url) const;
  bool hasPending() const;
  // How many pictures have arrived so far (not those that never will).
  std::size_t arrivals() const;

 private:
  struct Entry {
    // The loader serves views; this one only carries the picture.
    std::shared_ptr<ui::ImageView> holder;
    graphics::Image image;
    bool pending = true;
  };
  struct State {
    // Over the entries and the counts; never held while the loader runs.
    mutable std::mutex mutex;
    std::map<std::string, Entry> entries;
    std::vector<std::string> queued;
    std::size_t arrivals = 0;
    std::function<void()> onArrival;
    // A picture served at once is read by the layout asking for it; telling
    // the page then would lay it out again from inside its own layout.
    bool fetching = false;
  };
  void start(const std::string& url);

  std::shared_ptr<State> state_;
};

}  // namespace web
