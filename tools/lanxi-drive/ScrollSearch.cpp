/*
 * Carries out the scroll search for one text, one step per pass of a bounded loop. Each step calls
 * TouchSynthesizer::pass(0), looks the text up and stops once the view's centre lies inside the
 * screen and inside every scroll view around it. When the view exists, the nearest scroll view
 * around it that can move is shifted a bounded step towards centring it. When it does not, the
 * largest scroll view on screen is shifted towards its end, waits once there for its content to
 * grow, then turns towards its start. Offsets are always clamped to the scroll view's own limits,
 * so a step that leaves the offset unchanged marks an end.
 */
#include "lanxi-drive/ScrollSearch.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewFinder.h"

namespace {

// Counts every pass of the loop, including passes that only wait or turn direction; running out
// gives the "did not show" error.
constexpr int kMaxSteps = 100;
// Of the visible height or width, so each step keeps a little of the last screenful.
constexpr double kStepShare = 0.8;
// Longest wait at the end of the content; runUntil is given a predicate that turns true as soon as
// the content size changes, so a new page ends the wait early.
constexpr std::chrono::seconds kNextPageWait{1};

using graphics::Point;
using graphics::Rect;

// Bounds converted with a null target view; shows and largest compare the result with the screen's
// bounds.
Rect onScreen(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

// A scroll view whose content fits has minimum equal to maximum on both axes, so around and
// largest pass it over.
bool scrolls(const ui::ScrollView& scroll) {
  const Point min = scroll.minimumContentOffset(), max = scroll.maximumContentOffset();
  return max.x > min.x || max.y > min.y;
}

// Its centre inside the screen and every scroll view it lies in.
bool shows(const ui::View& view) {
  const Rect own = onScreen(view);
  const Point centre{own.midX(), own.midY()};
  if (!ui::Screen::main().bounds().contains(centre)) return false;
  for (const ui::View* up = view.superview(); up; up = up->superview()) {
    if (dynamic_cast<const ui::ScrollView*>(up) && !onScreen(*up).contains(centre)) return false;
  }
  return true;
}

// Walks outwards and takes the first ancestor that can move, so an inner scroll view whose content
// fits gives way to an outer one.
std::shared_ptr<ui::ScrollView> around(const ui::View& view) {
  for (ui::View* up = view.superview(); up; up = up->superview()) {
    auto* scroll = dynamic_cast<ui::ScrollView*>(up);
    if (scroll && scrolls(*scroll)) return std::static_pointer_cast<ui::ScrollView>(scroll->shared_from_this());
  }
  return nullptr;
}

// Compares only the part that lies on the screen, so a long list mostly below the screen can lose
// to a smaller one that shows whole. Ties keep the first found, and one wholly off screen (area 0)
// is never chosen.
std::shared_ptr<ui::ScrollView> largest(const ui::ViewFinder& finder) {
  std::shared_ptr<ui::ScrollView> best;
  double bestArea = 0;
  const auto all = finder.all([](const ui::View& v) {
    auto* scroll = dynamic_cast<const ui::ScrollView*>(&v);
    return scroll && scrolls(*scroll);
  });
  for (const auto& view : all) {
    const Rect seen = onScreen(*view).intersection(ui::Screen::main().bounds());
    const double area = seen.size.width * seen.size.height;
    if (area > bestArea) best = std::static_pointer_cast<ui::ScrollView>(view), bestArea = area;
  }
  return best;
}

// Moves at most step towards the target: from 0 to 1000 with step 400 gives 400; from 0 to -100
// gives -100.
double towards(double from, double to, double step) { return from + std::clamp(to - from, -step, step); }

// One screenful towards the view's place, or onwards (backwards) when it
// has none yet.
Point nextOffset(const ui::ScrollView& scroll, const ui::View* view, bool backwards) {
  // Each step is 80% of the visible size. For example, with a height of 500, an offset y of 0 and
  // the view's middle at 2000, the wanted y is 1750 and the step gives 400.
  const Point at = scroll.contentOffset(), min = scroll.minimumContentOffset(), max = scroll.maximumContentOffset();
  const double stepX = scroll.bounds().size.width * kStepShare, stepY = scroll.bounds().size.height * kStepShare;
  Point wanted;
  if (view) {
    const Rect place = view->convertRectToView(view->bounds(), &scroll);
    wanted = {place.midX() - scroll.bounds().size.width / 2, place.midY() - scroll.bounds().size.height / 2};
  } else {
    const Point end = backwards ? min : max;
    // With no view to aim at, only one axis moves: the vertical one whenever the content scrolls
    // that way, else the horizontal one.
    wanted = max.y > min.y ? Point{at.x, end.y} : Point{end.x, at.y};
  }
  return {std::clamp(towards(at.x, wanted.x, stepX), min.x, max.x), std::clamp(towards(at.y, wanted.y, stepY), min.y, max.y)};
}

}  // namespace

bool scrollUntilShown(const ui::ViewFinder& finder, const std::string& text, std::string& error) {
  // waitedAtEnd tells whether the one wait for a next page was already spent at this end; each
  // forward move clears it, so every new end gets its own wait.
  bool waitedAtEnd = false, backwards = false;
  for (int step = 0; step < kMaxSteps; ++step) {
    ui::TouchSynthesizer::pass(0);
    const auto view = finder.byText(text);
    if (view && shows(*view)) return true;
    // A view that exists but is out of sight uses its own scroll view; an unknown text is searched
    // for in the largest one that shows.
    const auto scroll = view ? around(*view) : largest(finder);
    if (!scroll) return error = view ? "it shows in nothing that scrolls" : "nothing shows that scrolls", false;
    const Point next = nextOffset(*scroll, view.get(), backwards);
    if (!(next == scroll->contentOffset())) {
      scroll->setContentOffset(next);
      if (!backwards) waitedAtEnd = false;
    } else if (view) {
      // The place is known but the clamped offset cannot move any closer, so no further step can
      // help.
      return error = "it cannot be scrolled into sight", false;
    } else if (!backwards && !waitedAtEnd) {
      // A list asks for its next page as its end comes into sight.
      waitedAtEnd = true;
      // Size taken before waiting, so any growth or shrinkage during the run loop ends the wait.
      const auto size = scroll->contentSize();
      foundation::RunLoop::main().runUntil(
          [&] {
            ui::TouchSynthesizer::pass(0);
            return !(scroll->contentSize() == size);
          },
          kNextPageWait);
    } else if (!backwards) {
      // Turns only after the wait at the end brought nothing new; once going backwards, reaching
      // the start ends in "not in the content".
      backwards = true;  // it may lie above where the content stood
    } else {
      return error = "not in the content", false;
    }
  }
  return error = "did not show within " + std::to_string(kMaxSteps) + " steps", false;
}
