#pragma once
#include <memory>
#include <string>

#include "model/SrvNewsData.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "reading/DetailPagerDriver.h"
#include "shell/BaseViewController.h"
#include "shell/HXNavigationController.h"
#include "support/ReaderFixture.h"

namespace newsscreens {

// The simulator's sample news of these screens.
inline constexpr const char* kPictures = "610101";    // pictures, spacing, indents, links
inline constexpr const char* kHostile = "610102";     // scripts, frames, handlers, odd links
inline constexpr const char* kNoSource = "610103";    // no source, no time
inline constexpr const char* kFive = "610104";        // a gallery of five, 25 comments
inline constexpr const char* kOne = "610105";         // a gallery of one
inline constexpr const char* kNone = "610106";        // a gallery without pictures
inline constexpr const char* kUnreviewed = "610107";  // comment target "0"
inline constexpr const char* kLong = "610108";        // 5,000 characters, 10 pictures
inline constexpr const char* kNewsDetail = "/api/news/Getnews";

// A record as a list hands it over.
inline std::shared_ptr<SrvNewsData> listRecord(const std::string& id, const std::string& style = "0") {
  auto record = std::make_shared<SrvNewsData>();
  record->m_id = id;
  record->style = style;
  record->title = "列表标题";
  record->imgUrl = "http://127.0.0.1:1/list.jpg";
  record->imgs = {"http://127.0.0.1:1/first.jpg"};
  record->content = "列表摘要&nbsp;";
  return record;
}

// A reader on a plain screen of a stack as the app's tabs have it, who
// opens one news screen from it.
template <class Screen>
class NewsScreenFixture : public harness::ReaderFixture {
 protected:
  // Pushes the screen with the record and lets the push finish; the answer
  // may still be on its way.
  void open(std::shared_ptr<SrvNewsData> record) {
    nav = std::make_shared<HXNavigationController>(std::make_shared<BaseViewController>());
    h.startRoot(nav);
    screen = std::make_shared<Screen>();
    screen->setData(std::move(record));
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
    h.advance(ui::NavigationController::kTransitionDuration);
  }
  // The pager that holds the item beside its comment page; none before the
  // screen builds its page.
  std::shared_ptr<ui::ScrollView> pager() const { return screen->driver() ? screen->driver()->pager() : nullptr; }

  std::shared_ptr<HXNavigationController> nav;
  std::shared_ptr<Screen> screen;
};

}  // namespace newsscreens
