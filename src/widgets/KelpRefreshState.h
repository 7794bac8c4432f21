#pragma once
#include <cstdint>

// The pull-to-refresh header's state; the values are the ones the lists
// and the header have always exchanged.
enum KelpRefreshState : std::int32_t {
  KelpRefreshPulling = 0,  // pulled past the trigger point: refresh on release
  KelpRefreshNormal = 1,   // idle, or pulled short of the trigger point
  KelpRefreshLoading = 2,  // the owner is reloading
};
