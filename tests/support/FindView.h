#pragma once
#include <functional>
#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewFinder.h"

namespace harness {

// The first view of the class (that matches) in a screen's tree, hidden
// ones too, in the order a reader's finder meets them: for the parts of a
// screen that nothing but their class marks out.
template <class T>
std::shared_ptr<T> firstOf(const ui::View* root, const std::function<bool(const T&)>& match = {}) {
  return std::dynamic_pointer_cast<T>(ui::ViewFinder(false).first(
      [&](const ui::View& v) {
        auto* typed = dynamic_cast<const T*>(&v);
        return typed && (!match || match(*typed));
      },
      root));
}

template <class T>
std::shared_ptr<T> firstOf(ui::ViewController& screen, const std::function<bool(const T&)>& match = {}) {
  return firstOf<T>(screen.view().get(), match);
}

}  // namespace harness
