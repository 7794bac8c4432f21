#pragma once

// A screen that holds the reader's unsaved work takes part in the swipe
// back: asked when a drag is released far enough to pop it, it may keep
// its place (and ask the reader what to do) instead.
class SwipeBackGuard {
 public:
  virtual ~SwipeBackGuard() = default;
  // True lets the screen be popped; false springs it back.
  virtual bool swipeBackMayPop() = 0;
};
