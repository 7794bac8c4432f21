#pragma once
#include <memory>
#include <optional>

#include "platform/media/AssetsFilter.h"
#include "publish/SDAssetControllerDelegate.h"
#include "shell/BaseNavigationController.h"

// The album picker, presented modally: its own stack of the album list,
// then one album's grid. It fixes the kind of items shown and how many the
// reader may pick.
class SDAssetPickerController : public BaseNavigationController {
 public:
  static constexpr int kDefaultMaximumCount = 8;

  // assetsType: 0 all items, 1 photos, 2 videos; any other kind shows
  // albums unfiltered. maximumCount: what the tip can still take.
  explicit SDAssetPickerController(int assetsType, int maximumCount = kDefaultMaximumCount);

  int assetsType() const { return assetsType_; }
  const std::optional<media::AssetsFilter>& assetsFilter() const { return assetsFilter_; }
  int maximumCount() const { return maximumCount_; }
  std::weak_ptr<SDAssetControllerDelegate> m_delegate() const { return m_delegate_; }
  void setM_delegate(std::weak_ptr<SDAssetControllerDelegate> delegate) { m_delegate_ = std::move(delegate); }

 private:
  int assetsType_;
  std::optional<media::AssetsFilter> assetsFilter_;
  int maximumCount_;
  std::weak_ptr<SDAssetControllerDelegate> m_delegate_;
};
