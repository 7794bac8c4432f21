#pragma once
#include <memory>

#include "reading/DetailPagerSettings.h"

class BaseViewController;
class ShareInterFace;
class ShareSheetView;

// A detail screen's share panel and where its buttons lead: the Murmel pair
// through the application's Murmel share, with the share picture fetched
// first (off the main thread, bounded in time and size), the others through
// the screen's share routine, made on the first such share. Main thread only.
class DetailShare : public std::enable_shared_from_this<DetailShare> {
 public:
  DetailShare(std::weak_ptr<BaseViewController> screen, std::shared_ptr<const DetailPagerSettings> settings);

  // The share button: the keyboard goes, the panel (built once) slides up.
  void showShareView();
  // The dim overlay: keyboard and panel go.
  void hide();
  void goToShare(int tag);

  const std::shared_ptr<ShareSheetView>& shareBg() const { return shareBg_; }
  const std::shared_ptr<ShareInterFace>& shareInterFace() const { return shareInterFace_; }

 private:
  void shareToMurmel(const DetailRecord& record, int scene);

  std::weak_ptr<BaseViewController> screen_;
  std::shared_ptr<const DetailPagerSettings> settings_;
  std::shared_ptr<ShareSheetView> shareBg_;
  std::shared_ptr<ShareInterFace> shareInterFace_;
};
