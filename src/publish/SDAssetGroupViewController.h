#pragma once
#include <memory>
#include <vector>

#include "platform/media/AssetsGroup.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/media/LibraryThumbnails.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/BaseViewController.h"

namespace ui {
class TableView;
}

class SDAssetPickerController;

// The album picker's first screen, "选择相片": the library's albums that
// hold items of the picker's kind, the camera roll first. A row opens the
// album's grid; the back button closes the whole picker.
class SDAssetGroupViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  // The one library object of the process.
  static std::shared_ptr<media::AssetsLibrary> sharedInstance();

  void viewDidLoad() override;
  void goBackBtnClick() override;
  void initMainView();
  void getGroupData();
  void reload();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  const std::shared_ptr<media::AssetsLibrary>& assetsLibrary() const { return assetsLibrary_; }
  const std::vector<std::shared_ptr<media::AssetsGroup>>& groups() const { return groups_; }

 private:
  std::shared_ptr<SDAssetPickerController> picker() const;
  void addGroup(const std::shared_ptr<media::AssetsGroup>& group);
  void refuseAccess();

  std::shared_ptr<media::AssetsLibrary> assetsLibrary_;
  std::vector<std::shared_ptr<media::AssetsGroup>> groups_;
  std::shared_ptr<ui::TableView> groupTable_;
  // The albums' posters, made on workers for this list alone.
  std::shared_ptr<media::LibraryThumbnails> posters_;
  // One alert per opening, however many enumerations are refused.
  bool accessAlertShown_ = false;
};
