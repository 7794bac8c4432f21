#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "shell/ShareSheetView.h"

// What the shown record of a detail screen says, asked afresh each time
// since the detail answer replaces the record.
struct DetailRecord {
  std::string title;
  std::string url;  // the page a share hands over
  std::string summary;
  std::string shareImgUrl;
  // "0" refuses a comment (the item is not reviewed yet).
  std::string reviewTargetId;
  // The comment target a post goes to.
  std::string postTargetId;
  int commentCount = 0;
};

// How a detail screen tells the reader something.
enum class DetailNotice { alert, toast };

// Each detail screen's own choices; the rest the detail driver does the
// same for all.
struct DetailPagerSettings {
  // Names the screen in the log.
  std::string screenName;
  std::function<DetailRecord()> record;

  // The single analytics event of a share, its title property's name.
  std::string shareEvent;
  std::string shareTitleKey;
  // Said, and nothing shared, when the record has no page; unset: the share
  // goes out and the share routine stands in the portal's home page.
  std::optional<std::string> noUrlAlert;
  ShareSheetView::Look panel;

  // The comment post.
  DetailNotice reviewNotice = DetailNotice::alert;
  DetailNotice failureNotice = DetailNotice::alert;
  // Whether the codes "8" (log in again) and "14" (repeated) get their own
  // answer; else every failure tells the service's message.
  bool answersCodes = true;
  // Whether the code "8" opens the login, the text going out again after
  // it; else it is told as any other failure.
  bool loginOnNotSignedIn = true;
  bool hideKeyboardBeforeSend = false;
  bool reloadAfterPost = true;
  // Set: the comment-count button opens the comments this way instead of
  // turning the pager.
  std::function<void()> openComments;
  // The pager goes back to its first-page handling whenever it passes
  // offset 0, not only when a swipe comes to rest there.
  bool settleOnEveryScroll = false;
  // Told the page the pager comes to show after a page drag or a swipe of
  // its own, so the screen can follow with what belongs to that page.
  std::function<void(std::size_t page)> pageShown;
  // Told every move of the pager, so a screen that makes its pages only
  // near the one shown can follow the reader's finger.
  std::function<void()> pagerMoved;

  // The favourite: the store's verdict, the in-memory list following it.
  std::function<bool()> addFavorite;
  std::function<bool()> removeFavorite;
  // The favourite button shows its state as its background image.
  bool favoriteAsBackground = false;
};
