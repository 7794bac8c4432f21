#pragma once
#include "shell/BaseViewController.h"

// The reader's favourites (我的收藏); for now only its titled screen.
class FavoriteViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
};
