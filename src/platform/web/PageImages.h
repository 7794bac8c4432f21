#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"

namespace web {

// The pictures of one page, loaded once each through the app's image
// loader (its caches, size cap and http(s)-only rule) and kept while the
// page shows. Only pictures near the part of the page shown are fetched:
// within a screen's height of it, those in it first, at most kNear of
// them from its top, and at most kAtOnce under way; before the page's
// first layout places them, the first kNear in the page's order. The rest
// wait until the reader scrolls near them, and a page that goes stops
// them: it fetches no more and cancels what is under way. The page's
// thread says which pictures it holds, and its layout reads them and
// places them there while the main loop takes them in; fetching is the
// main loop's.
class PageImages {
 public:
  static constexpr std::size_t kAtOnce = 6;
  static constexpr std::size_t kNear = 48;

  // Called after a picture arrives, so the page can lay out again.
  explicit PageImages(std::function<void()> onArrival);
  ~PageImages();
  PageImages(const PageImages&) = delete;
  PageImages& operator=(const PageImages&) = delete;

  // Any thread: the page holds a picture of this absolute address.
  void want(const std::string& url);
  // The layout's thread: each picture's top (page pixels) as laid out.
  void place(const std::vector<std::pair<int, std::string>>& tops);
  // The height shown until show says otherwise (page pixels).
  void setViewportHeight(double height);
  // Main loop: the part of the page shown (page pixels); fetches what is
  // near it.
  void show(double top, double height);
  // Main loop: fetches what is near the part shown, within the bounds.
  // Those the loader has in memory arrive at once: true when one did. Once
  // the page is placed, the page is told of them on a later turn.
  bool fetchNear();
  // Main loop: nothing more is fetched or told, and what is under way is
  // let go here; the page's thread may still ask what it holds.
  void stop();
  // No image until it has arrived (or when it never will).
  graphics::Image image(const std::string& url) const;
  bool hasPictures() const;
  bool isLoading() const;
  // How many pictures have arrived so far (not those that never will).
  std::size_t arrivals() const;
  // The address and size of each picture that arrived after the first
  // `seen`, in the order they arrived.
  std::vector<std::pair<std::string, graphics::Size>> arrivedSince(std::size_t seen) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace web
