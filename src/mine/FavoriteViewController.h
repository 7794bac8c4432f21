#pragma once
#include <memory>

#include "shell/BaseViewController.h"

class FavoriteView;
class SrvData;
class SrvNewsData;

// The reader's favourites (我的收藏), read from the store each time the
// screen comes into view. A tip opens in the tip detail screen, a news
// item by its style. The swipe-back is off while the list is on top.
class FavoriteViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createFavoriteView();
  void gotoDetailViewWithData(const std::shared_ptr<SrvData>& record);
  void gotoNewsDetailWithData(const std::shared_ptr<SrvNewsData>& item);

 private:
  // Takes the navigation's swipe-back recognizer off its view.
  void removeSwipeBack();

  std::shared_ptr<FavoriteView> favoriteView_;
};
