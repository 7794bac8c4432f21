#pragma once
#include <functional>
#include <memory>

namespace ui {

// One container transition at a time: the model changes at once (inside an
// animation block when animated) and `finish` runs when the animation is
// over. Starting the next transition, or finishNow, finishes a pending one
// at once, so appearance calls never overlap or come out of order.
class Transition {
 public:
  Transition() = default;
  ~Transition();
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  void start(bool animated, double duration, const std::function<void()>& changes, std::function<void()> finish);
  void finishNow();

 private:
  std::shared_ptr<std::function<void()>> pending_;
};

}  // namespace ui
