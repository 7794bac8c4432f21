#pragma once
#include "shell/BaseViewController.h"

// The root screen of the news tab (新闻).
class NewsViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void initNavBar() override;

  // The shell's refresh on return to the foreground: reloads the first page
  // of the list, in the background.
  virtual void reloadFirstPage() {}
};
