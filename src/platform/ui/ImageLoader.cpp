/*
 * Loads pictures from http and https URLs into image views, trying a memory cache first, then the
 * disk cache on a worker, then a download. Each view's load is a Pending keyed by the view's
 * address and stamped with a token, and every answer coming back to the main thread is checked
 * against that token through pendingFor, so a replaced or cancelled load is dropped. Downloads are
 * shared per URL, and at most kMaxDownloads run at once, the latest asked first. Once downloaded,
 * a picture is decoded once for the largest waiting view, stored on disk, and views that asked
 * during decoding join it.
 */
#include "platform/ui/ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlParts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace ui {
namespace {

// The prefix must be lowercase: only the text is folded, so a prefix with capitals never matches.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

const char* describe(ImageLoadError error) {
  switch (error) {
    case ImageLoadError::none: return "none";
    case ImageLoadError::unsupportedUrl: return "not an http or https URL";
    case ImageLoadError::network: return "network failure";
    case ImageLoadError::httpStatus: return "HTTP status";
    case ImageLoadError::tooLarge: return "body too large";
    case ImageLoadError::notAnImage: return "not a picture";
  }
  return "unknown";
}

}  // namespace

ImageLoader& ImageLoader::shared() {
  // Never destroyed: work on the worker pool holds its disk cache and may
  // still run while the process exits.
  static ImageLoader* loader = new ImageLoader();
  return *loader;
}

ImageLoader::ImageLoader() = default;

bool ImageLoader::isSupportedUrl(const std::string& url) {
  return (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) && net::isValidUrl(url);
}

graphics::DrawnSize ImageLoader::drawnSizeOf(const ImageView& view, double zoom) {
  // A zoom that is zero, negative, NaN or infinite counts as 1. Example: screen scale 2 and zoom
  // 1.5 give 3 pixels per point.
  const double scale = Screen::main().scale() * (zoom > 0 && std::isfinite(zoom) ? zoom : 1);
  graphics::Size points = view.bounds().size;
  bool cover = false;
  switch (view.contentMode()) {
    case graphics::ContentMode::ScaleToFill:
    case graphics::ContentMode::ScaleAspectFill:
      cover = true;
      break;
    case graphics::ContentMode::ScaleAspectFit:
      break;
    default:
      // Drawn at its own size: never more than a screenful shows.
      points = {};
  }
  // A view with no size yet, or with a mode that draws at the picture's own size, is given the
  // screen's size and fit, not cover.
  if (points.width <= 0 || points.height <= 0) {
    points = Screen::main().bounds().size;
    cover = false;
  }
  // Each side is rounded up and capped at a million pixels. Example: a 100 × 50 point aspect-fill
  // view at scale 3 gives 300 × 150 with cover set.
  const auto pixels = [scale](double side) { return static_cast<int>(std::min(std::ceil(side * scale), 1e6)); };
  return {pixels(points.width), pixels(points.height), cover};
}

void ImageLoader::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                  const graphics::Image& placeholder, Completion completion, double zoom) {
  if (!view) return;
  // Drops the view's earlier load first, so that load's answer can never replace what is set here.
  cancel(*view);
  view->setImage(placeholder);
  if (!isSupportedUrl(url)) {
    foundation::log("image load refused: " + std::string(describe(ImageLoadError::unsupportedUrl)));
    if (completion) completion({}, ImageLoadError::unsupportedUrl);
    return;
  }
  const graphics::DrawnSize drawn = drawnSizeOf(*view, zoom);
  // A memory hit counts only when it has the pixels this view draws; a smaller cached copy falls
  // through to the disk and the network.
  if (const graphics::Image image = memory_.find(url); image.covers(drawn)) {
    view->setImage(image);
    // Set after setImage, which clears loadedUrl_.
    view->loadedUrl_ = url;
    if (completion) completion(image, ImageLoadError::none);
    return;
  }
  const std::uint64_t token = nextToken_++;
  pending_[view.get()] = Pending{view, token, url, drawn, std::move(completion)};
  // Set only after the placeholder is shown: setImage cancels any load it sees pending.
  view->loadPending_ = true;
  readDisk(view.get(), token, url, drawn);
}

void ImageLoader::zoomed(View* zoomedView, double zoom) {
  auto* view = dynamic_cast<ImageView*>(zoomedView);
  // A view still loading is left alone: its answer is already on its way.
  if (!view || view->loadedUrl_.empty() || isLoading(*view)) return;
  if (view->image().covers(drawnSizeOf(*view, zoom))) return;
  const std::string url = view->loadedUrl_;
  // The current picture is the placeholder, so the view keeps showing it until the sharper one
  // arrives. The view must be owned by a shared_ptr for shared_from_this.
  setImageWithURL(std::static_pointer_cast<ImageView>(view->shared_from_this()), url, view->image(), {}, zoom);
}

void ImageLoader::cancel(ImageView& view) {
  const auto found = pending_.find(&view);
  if (found == pending_.end()) return;
  const std::string url = std::move(found->second.url);
  const std::uint64_t token = found->second.token;
  // The entry is erased before leaving the download, which may start another download and so touch
  // the maps.
  pending_.erase(found);
  view.loadPending_ = false;
  leaveDownload(&view, token, url);
}

void ImageLoader::viewWent(const ImageView* view) {
  // A view can be destroyed on any thread, but the maps are main-thread only, so the work moves
  // there; only the address travels, never the view.
  if (!foundation::RunLoop::main().isLoopThread()) {
    foundation::dispatchMain([view] { ImageLoader::shared().viewWent(view); });
    return;
  }
  // Told late, the address may hold a new view by now, whose load stays.
  const auto found = pending_.find(view);
  // A view being destroyed has already expired its weak_ptr. A live weak_ptr here means a new view
  // now has this address and has started its own load.
  if (found == pending_.end() || !found->second.view.expired()) return;
  const std::string url = std::move(found->second.url);
  const std::uint64_t token = found->second.token;
  pending_.erase(found);
  leaveDownload(view, token, url);
}

bool ImageLoader::isLoading(const ImageView& view) const { return pending_.count(&view) > 0; }

std::string ImageLoader::loadingUrl(const ImageView& view) const {
  const auto found = pending_.find(&view);
  return found == pending_.end() ? std::string() : found->second.url;
}

ImageLoader::Pending* ImageLoader::pendingFor(const ImageView* key, std::uint64_t token) {
  const auto found = pending_.find(key);
  // A token that differs belongs to an earlier load of a view at this address, so its answer is
  // ignored.
  if (found == pending_.end() || found->second.token != token) return nullptr;
  // A view that went away wants nothing more: no decoding, no disk write.
  if (found->second.view.expired()) {
    const std::string url = std::move(found->second.url);
    pending_.erase(found);
    leaveDownload(key, token, url);
    return nullptr;
  }
  return &found->second;
}

void ImageLoader::readDisk(const ImageView* key, std::uint64_t token, const std::string& url,
                           graphics::DrawnSize drawn) {
  // The loader is never destroyed, so this pointer is still valid when the worker runs.
  const net::ResponseCache* disk = &disk_;
  foundation::dispatchGlobal([disk, key, token, url, drawn] {
    graphics::Image image;
    const auto stored = disk->lookup(url);
    // Decoded straight to the size the view draws, not to the full stored picture.
    if (stored) image = graphics::Image::decode(stored->body, 1, drawn);
    // A stored file that no longer decodes goes, and the picture is fetched again.
    if (stored && !image) disk->remove(url);
    foundation::dispatchMain([key, token, url, image] {
      ImageLoader& loader = ImageLoader::shared();
      Pending* pending = loader.pendingFor(key, token);
      if (!pending) return;
      if (!image) {
        // A disk miss, or a file that failed to decode, goes on to the network.
        loader.download(key, *pending);
        return;
      }
      loader.memory_.insert(url, image);
      loader.finish(key, image, ImageLoadError::none);
    });
  });
}

void ImageLoader::download(const ImageView* key, const Pending& pending) {
  // This URL was just downloaded and is being decoded, and the disk read ran before it was stored,
  // so the view joins the decode instead of fetching it again.
  if (const auto decoding = decoding_.find(pending.url); decoding != decoding_.end()) {
    decoding->second.emplace_back(key, pending.token);
    return;
  }
  auto [found, added] = downloads_.try_emplace(pending.url);
  found->second.waiters.emplace_back(key, pending.token);
  // Only the first view to ask for a URL queues it; later views just add themselves as waiters.
  if (!added) return;
  found->second.place = waiting_.insert(waiting_.end(), pending.url);
  startDownloads();
}

void ImageLoader::startDownloads() {
  // The latest asked first: in a list scrolled fast they are the rows on
  // screen, and the earlier ones have mostly been let go.
  while (running_ < kMaxDownloads && !waiting_.empty()) {
    // Takes the newest entry from the back of waiting_.
    const std::string url = std::move(waiting_.back());
    waiting_.pop_back();
    const auto found = downloads_.find(url);
    auto request = net::HttpRequest::make(url);
    // Only the URL is captured; the answer comes back through shared(), and downloaded() matches
    // it against the stored request.
    request->setCompletion([url](const std::shared_ptr<net::HttpRequest>& done) {
      ImageLoader::shared().downloaded(url, done);
    });
    found->second.request = request;
    ++running_;
    request->start();
  }
}

void ImageLoader::leaveDownload(const ImageView* key, std::uint64_t token, const std::string& url) {
  const auto found = downloads_.find(url);
  if (found == downloads_.end()) return;
  Waiters& waiters = found->second.waiters;
  // Removes only this exact view and token pair, so other views waiting on the same URL keep their
  // place.
  std::erase(waiters, std::pair{key, token});
  if (!waiters.empty()) return;
  // A running download is cancelled and frees its slot; a queued one is removed from waiting_
  // through its stored iterator.
  if (found->second.request) {
    found->second.request->cancel();
    --running_;
  } else {
    waiting_.erase(found->second.place);
  }
  downloads_.erase(found);
  startDownloads();
}

void ImageLoader::downloaded(const std::string& url, const std::shared_ptr<net::HttpRequest>& request) {
  const auto found = downloads_.find(url);
  // The answer of a request that was cancelled or replaced finds no matching request here and is
  // ignored.
  if (found == downloads_.end() || found->second.request != request) return;
  const Waiters waiters = std::move(found->second.waiters);
  // The download is removed and its slot freed before decoding, so the next queued URL starts at
  // once. A later leaveDownload then finds nothing to cancel.
  downloads_.erase(found);
  --running_;
  startDownloads();
  ImageLoadError error = ImageLoadError::none;
  // A body cut off at the size cap counts as too large before any network failure. Only a 200
  // status counts as success.
  if (request->error().kind == net::FailureKind::tooLarge) {
    error = ImageLoadError::tooLarge;
  } else if (request->failed()) {
    error = ImageLoadError::network;
  } else if (request->status() != 200) {
    error = ImageLoadError::httpStatus;
  } else if (request->responseData().size() > kMaxBodyBytes) {
    error = ImageLoadError::tooLarge;
  }
  // Decoded once, for the largest of the views that wait.
  graphics::DrawnSize drawn;
  bool anyWaiting = false;
  for (const auto& [key, token] : waiters) {
    const Pending* pending = pendingFor(key, token);
    if (!pending) continue;
    anyWaiting = true;
    // Sizes are combined side by side. Example: 100 × 100 cover and 300 × 200 fit give 300 × 200
    // cover.
    drawn.width = std::max(drawn.width, pending->drawn.width);
    drawn.height = std::max(drawn.height, pending->drawn.height);
    drawn.cover = drawn.cover || pending->drawn.cover;
  }
  // pendingFor has already dropped views that are gone; with none left, nothing is decoded or
  // stored.
  if (!anyWaiting) return;
  if (error != ImageLoadError::none) {
    foundation::log("image load failed: " + net::urlWithoutQuery(url) + " (" + describe(error) + ")");
    for (const auto& [key, token] : waiters) {
      if (pendingFor(key, token)) finish(key, {}, error);
    }
    return;
  }
  // Marks the URL as being decoded, so that download() sends any new view for it to decoded()
  // instead of fetching it again.
  decoding_.try_emplace(url);
  const net::ResponseCache* disk = &disk_;
  // The ended request is read on the worker alone: a camera photo's bytes
  // are not copied again.
  foundation::dispatchGlobal([disk, waiters, url, drawn, request, type = request->responseHeader("Content-Type")] {
    const net::Bytes& data = request->responseData();
    const std::string_view body(reinterpret_cast<const char*>(data.data()), data.size());
    const graphics::Image image = graphics::Image::decode(body, 1, drawn);
    // Only bytes that decode are stored, so a later disk read has a good file.
    if (image) disk->store(url, type, body);
    foundation::dispatchMain([waiters, url, image] { ImageLoader::shared().decoded(waiters, url, image); });
  });
}

void ImageLoader::decoded(const Waiters& waiters, const std::string& url, const graphics::Image& image) {
  // Kept even when the views have moved on: the next view asking has it at once.
  if (image) memory_.insert(url, image);
  if (!image) foundation::log("image load failed: " + net::urlWithoutQuery(url) + " (" + describe(ImageLoadError::notAnImage) + ")");
  for (const auto& [key, token] : waiters) {
    // Waiters whose load was cancelled or replaced in the meantime are skipped by pendingFor.
    if (pendingFor(key, token)) finish(key, image, image ? ImageLoadError::none : ImageLoadError::notAnImage);
  }
  const auto late = decoding_.find(url);
  if (late == decoding_.end()) return;
  const Waiters joined = std::move(late->second);
  decoding_.erase(late);
  for (const auto& [key, token] : joined) {
    const Pending* pending = pendingFor(key, token);
    if (!pending) continue;
    // Decoded for the views that asked first: one that needs it larger
    // reads it again from the disk, where it now is.
    if (image.covers(pending->drawn)) {
      finish(key, image, ImageLoadError::none);
    } else if (image) {
      // The disk store ran before this answer was posted, so this read finds the file.
      readDisk(key, token, url, pending->drawn);
    } else {
      finish(key, {}, ImageLoadError::notAnImage);
    }
  }
}

void ImageLoader::finish(const ImageView* key, const graphics::Image& image, ImageLoadError error) {
  const auto found = pending_.find(key);
  if (found == pending_.end()) return;
  // The pending entry is moved out and erased before the completion runs, so the completion can
  // start a new load for the same view.
  Pending done = std::move(found->second);
  pending_.erase(found);
  const auto view = done.view.lock();
  if (!view) return;
  // Cleared before setImage, so setImage does not try to cancel this load; loadedUrl_ is set
  // afterwards because setImage clears it.
  view->loadPending_ = false;
  if (image) {
    view->setImage(image);
    view->loadedUrl_ = done.url;
  }
  if (done.completion) done.completion(image, error);
}

// Requests that were already posted are ignored afterwards: downloaded() finds no download for
// them.
void ImageLoader::reset() {
  for (auto& [url, download] : downloads_) {
    if (download.request) download.request->cancel();
  }
  downloads_.clear();
  decoding_.clear();
  waiting_.clear();
  pending_.clear();
  running_ = 0;
}

}  // namespace ui
