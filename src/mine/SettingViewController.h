#pragma once
#include <memory>
#include <string>

#include "shell/BaseViewController.h"

class SettingView;
namespace ui {
class ProgressOverlay;
}

// The settings (应用设置): the article font size, clearing the caches,
// rating the app, feedback and "关于我们".
class SettingViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void createSettingView();
  void makefontSize();
  // Removes the media files that nothing uses (on a worker), then clears
  // the image cache's disk store and the response cache, and says whether
  // all that is gone.
  void clearDisk();
  void goToAppStore();
  void complaintsAndAdvices();
  void about();
  void showDialogWithText(const std::string& text);
  void showAlertViewWithString(const std::string& text);

 private:
  void diskCleared(bool mediaCleared);
  void push(std::shared_ptr<ui::ViewController> screen);

  std::shared_ptr<SettingView> settingView_;
  std::shared_ptr<ui::ProgressOverlay> _hubView;
};
