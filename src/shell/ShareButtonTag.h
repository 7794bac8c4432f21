#pragma once

// The view tags of the share panel's buttons, the same on every detail
// screen; the tag alone decides where a share goes. No button has 1009.
namespace ShareButtonTag {

inline constexpr int kWeibo = 1007;
inline constexpr int kVexoSpace = 1008;
inline constexpr int kMurmelMoments = 1010;
inline constexpr int kMurmelChat = 1011;
inline constexpr int kVexoFriend = 1012;
inline constexpr int kCancel = 1013;

// Where a tapped tag goes: the application delegate's Murmel share with its
// scene tag (2 chat, 3 moments), the share routine with a ShareStyle code,
// or nowhere.
struct Route {
  enum class Kind { none, murmel, shareRoutine };
  Kind kind = Kind::none;
  int code = 0;

  friend constexpr bool operator==(const Route&, const Route&) = default;
};

// The detail screens test the tag with its lowest bit set so that both
// Murmel tags (1010, 1011) take the Murmel road.
constexpr Route routeForTag(int tag) {
  if (tag == kCancel) return {};
  if ((tag | 1) == kMurmelChat) return {Route::Kind::murmel, tag == kMurmelMoments ? 3 : 2};
  switch (tag) {
    case kWeibo: return {Route::Kind::shareRoutine, 1};
    case kVexoFriend: return {Route::Kind::shareRoutine, 0};
    case kVexoSpace: return {Route::Kind::shareRoutine, 4};
    default: return {Route::Kind::shareRoutine, 2};
  }
}

}  // namespace ShareButtonTag
