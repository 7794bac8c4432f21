#pragma once
#include <memory>

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

namespace ui {

// The one order in which a text input takes or gives up the focus: its
// delegate may refuse, the focus moves with the keyboard following, the
// delegate hears of it, the input redraws. The input is kept alive
// throughout, as a delegate may drop it. `should` asks the delegate,
// `move` is the base class's become/resignFirstResponder, `did` tells the
// delegate and sends the input's events.
template <class Should, class Move, class Did>
bool takeEditingFocus(View& input, Should should, Move move, Did did) {
  if (input.isFirstResponder()) return true;
  if (!input.canBecomeFirstResponder() || !input.window()) return false;
  auto keep = input.weak_from_this().lock();
  if (!should()) return false;
  Keyboard::FocusChange change;
  if (!move()) return false;
  did();
  input.setNeedsDisplay();
  return true;
}

template <class Should, class Move, class Did>
bool giveUpEditingFocus(View& input, Should should, Move move, Did did) {
  if (!input.isFirstResponder()) return true;
  auto keep = input.weak_from_this().lock();
  if (!should()) return false;
  Keyboard::FocusChange change;
  move();
  did();
  input.setNeedsDisplay();
  return true;
}

}  // namespace ui
