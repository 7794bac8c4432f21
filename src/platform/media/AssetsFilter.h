#pragma once

namespace media {

// Which of an album's items its count, poster and listing cover.
enum class AssetsFilter { allAssets, allPhotos, allVideos };

}  // namespace media
