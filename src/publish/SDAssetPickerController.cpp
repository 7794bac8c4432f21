/*
 * Builds the picker's navigation stack with an album list at its root, turns the caller's kind
 * number into the library filter that list reads, and keeps the pick count from going below zero.
 */
#include "publish/SDAssetPickerController.h"

#include <algorithm>

#include "publish/SDAssetGroupViewController.h"

namespace {

// Kinds 0, 1 and 2 map to a filter; any other number gives no filter, so the album list is shown
// unfiltered.
std::optional<media::AssetsFilter> filterOfType(int assetsType) {
  switch (assetsType) {
    case 0: return media::AssetsFilter::allAssets;
    case 1: return media::AssetsFilter::allPhotos;
    case 2: return media::AssetsFilter::allVideos;
    default: return std::nullopt;
  }
}

}  // namespace

// A negative maximumCount is stored as 0.
SDAssetPickerController::SDAssetPickerController(int assetsType, int maximumCount)
    : BaseNavigationController(std::make_shared<SDAssetGroupViewController>()),
      assetsType_(assetsType),
      assetsFilter_(filterOfType(assetsType)),
      maximumCount_(std::max(0, maximumCount)) {}
