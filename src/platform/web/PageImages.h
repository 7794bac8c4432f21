#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"

namespace web {

class PageDrawing;

// The pictures of one page, loaded through the app's image loader (its
// caches, size cap and http(s)-only rule). Only pictures near the part of
// the page shown are fetched: those in it first, then those within
// kAheadScreens of it ahead of the scroll, then a screen behind, at most
// kNear of them from its top, and at most kAtOnce under way; before the
// page's first layout places them, the first kNear in the page's order.
// The rest wait until the reader scrolls near them, and a
// page that goes stops them: it fetches no more and cancels what is under
// way. Decoded pixels are held only near what shows, as a page of camera
// photos read to its end would otherwise hold them all. Those that show
// are held, and those ahead of the scroll (in the way the reader last
// scrolled) within kAheadScreens, then those a screen behind it, nearest
// first, within kWantedShare of budgetBytes(): these are decoded before
// the reader reaches them. One held already is let go only once it is
// past kLetGoScreens, or past the whole budget, so that a reader who
// reads back finds what he left, and no picture is decoded, let go and
// decoded again at the edge. Those let go of keep their sizes, so the
// layout stands, and are decoded again from the loader's caches once the
// reader comes near them again. The page's thread says which pictures it
// holds, and its layout reads their sizes and places them while the main
// loop takes them in; fetching is the main loop's.
class PageImages {
 public:
  static constexpr std::size_t kAtOnce = 6;
  static constexpr std::size_t kNear = 48;
  // How far ahead of what shows pictures are decoded, in heights of the
  // part shown; behind, a picture counts as kBehindWeight times farther.
  static constexpr double kAheadScreens = 2;
  static constexpr double kBehindWeight = 2;
  // How far from what shows a picture held stays, either side.
  static constexpr double kLetGoScreens = 3;
  // The share of the budget that pictures are decoded into; those held
  // already may fill the rest.
  static constexpr double kWantedShare = 0.8;
  // The most pixels a page holds, in screenfuls at the screen's scale:
  // where pictures fill the page, what shows, two screens ahead and one or
  // two behind.
  // Those that show are held whatever they cost.
  static constexpr std::size_t kBudgetScreens = 5;
  static std::size_t budgetBytes();

  // onArrival is called after a picture new to the page arrives, so the
  // page can lay out again; onDecodedAgain after one let go of is back,
  // which only needs drawing.
  explicit PageImages(std::function<void()> onArrival, std::function<void()> onDecodedAgain = {});
  ~PageImages();
  PageImages(const PageImages&) = delete;
  PageImages& operator=(const PageImages&) = delete;

  // Any thread: the page holds a picture of this absolute address.
  void want(const std::string& url);
  // The layout's thread: each picture's top (page pixels) as laid out, and
  // the parts of the page its drawing shows them in.
  void place(const std::vector<std::pair<int, std::string>>& tops, const PageDrawing& drawing);
  // The height shown until show says otherwise (page pixels).
  void setViewportHeight(double height);
  // Main loop: the part of the page shown (page pixels); lets go of what
  // has gone far from it and fetches what is near it.
  void show(double top, double height);
  // Main loop: out of sight (a screen pushed over the page's), the page
  // holds no pixels and fetches nothing; back in sight, it fetches again
  // what is near the part shown.
  void setOutOfSight(bool outOfSight);
  // Main loop: fetches what is near the part shown, within the bounds.
  // Those the loader has in memory arrive at once: true when one did. Once
  // the page is placed, the page is told of them on a later turn.
  bool fetchNear();
  // Main loop: nothing more is fetched or told, and what is under way is
  // let go here; the page's thread may still ask what it holds.
  void stop();
  // No image until it has arrived, while it is let go of, or when it never
  // will.
  graphics::Image image(const std::string& url) const;
  bool hasPictures() const;
  bool isLoading() const;
  // How many pictures have arrived so far (not those that never will).
  std::size_t arrivals() const;
  // How many times a picture has come in: the first time, or decoded again
  // after it was let go of.
  std::size_t comings() const;
  // The address and size of each picture that arrived after the first
  // `seen`, in the order they arrived.
  std::vector<std::pair<std::string, graphics::Size>> arrivedSince(std::size_t seen) const;
  // The bytes of the decoded pixels held.
  std::size_t bytesHeld() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace web
