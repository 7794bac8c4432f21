/*
 * Bit flags for block animations, combined with operator| and tested with hasOption. The low bits
 * are separate options, and the curve is a two-bit field at bits 16 and 17.
 */
#pragma once

namespace ui {

// Options of a block animation, with the phone's bit values.
enum class AnimationOptions : unsigned {
  None = 0,
  LayoutSubviews = 1u << 0,
  AllowUserInteraction = 1u << 1,
  BeginFromCurrentState = 1u << 2,
  Repeat = 1u << 3,
  Autoreverse = 1u << 4,
  // Being zero, CurveEaseInOut tests as present in every set.
  CurveEaseInOut = 0u << 16,
  CurveEaseIn = 1u << 16,
  CurveEaseOut = 2u << 16,
  CurveLinear = 3u << 16,
};

constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
  return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasOption(AnimationOptions set, AnimationOptions option) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) == static_cast<unsigned>(option);
}

}  // namespace ui
