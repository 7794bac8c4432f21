#pragma once
#include "shell/BaseViewController.h"

// The reader's own comments (我的评论); for now only its titled screen.
class MessageViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
};
