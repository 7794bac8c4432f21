#include "platform/ui/ImageLoader.h"

#include <cctype>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlParts.h"
#include "platform/ui/ImageView.h"

namespace ui {
namespace {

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

void ImageLoader::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                  const graphics::Image& placeholder, Completion completion) {
  if (!view) return;
  dropGoneViews();
  cancel(*view);
  view->setImage(placeholder);
  if (!isSupportedUrl(url)) {
    foundation::log("image load refused: " + std::string(describe(ImageLoadError::unsupportedUrl)));
    if (completion) completion({}, ImageLoadError::unsupportedUrl);
    return;
  }
  if (const graphics::Image image = memory_.find(url)) {
    view->setImage(image);
    if (completion) completion(image, ImageLoadError::none);
    return;
  }
  const std::uint64_t token = nextToken_++;
  pending_[view.get()] = Pending{view, token, url, std::move(completion), nullptr};
  view->loadPending_ = true;
  readDisk(view.get(), token, url);
}

void ImageLoader::cancel(ImageView& view) {
  const auto found = pending_.find(&view);
  if (found == pending_.end()) return;
  if (found->second.request) found->second.request->cancel();
  pending_.erase(found);
  view.loadPending_ = false;
}

bool ImageLoader::isLoading(const ImageView& view) const { return pending_.count(&view) > 0; }

std::string ImageLoader::loadingUrl(const ImageView& view) const {
  const auto found = pending_.find(&view);
  return found == pending_.end() ? std::string() : found->second.url;
}

ImageLoader::Pending* ImageLoader::pendingFor(const ImageView* key, std::uint64_t token) {
  const auto found = pending_.find(key);
  if (found == pending_.end() || found->second.token != token) return nullptr;
  // A view that went away wants nothing more: no decoding, no disk write.
  if (found->second.view.expired()) {
    if (found->second.request) found->second.request->cancel();
    pending_.erase(found);
    return nullptr;
  }
  return &found->second;
}

void ImageLoader::readDisk(const ImageView* key, std::uint64_t token, const std::string& url) {
  const net::ResponseCache* disk = &disk_;
  foundation::dispatchGlobal([disk, key, token, url] {
    graphics::Image image;
    const auto stored = disk->lookup(url);
    if (stored) image = graphics::Image::decode(stored->body);
    // A stored file that no longer decodes goes, and the picture is fetched again.
    if (stored && !image) disk->remove(url);
    foundation::dispatchMain([key, token, url, image] {
      ImageLoader& loader = ImageLoader::shared();
      Pending* pending = loader.pendingFor(key, token);
      if (!pending) return;
      if (!image) {
        loader.fetch(key, *pending);
        return;
      }
      loader.memory_.insert(url, image);
      loader.finish(key, image, ImageLoadError::none);
    });
  });
}

void ImageLoader::fetch(const ImageView* key, Pending& pending) {
  auto request = net::HttpRequest::make(pending.url);
  const std::uint64_t token = pending.token;
  request->setCompletion([key, token](const std::shared_ptr<net::HttpRequest>& done) {
    ImageLoader::shared().fetched(key, token, done);
  });
  pending.request = request;
  request->start();
}

void ImageLoader::fetched(const ImageView* key, std::uint64_t token, const std::shared_ptr<net::HttpRequest>& request) {
  Pending* pending = pendingFor(key, token);
  if (!pending) return;
  pending->request.reset();
  ImageLoadError error = ImageLoadError::none;
  if (request->error().kind == net::FailureKind::tooLarge) {
    error = ImageLoadError::tooLarge;
  } else if (request->failed()) {
    error = ImageLoadError::network;
  } else if (request->status() != 200) {
    error = ImageLoadError::httpStatus;
  } else if (request->responseData().size() > kMaxBodyBytes) {
    error = ImageLoadError::tooLarge;
  }
  if (error != ImageLoadError::none) {
    foundation::log("image load failed: " + net::urlWithoutQuery(pending->url) + " (" + describe(error) + ")");
    finish(key, {}, error);
    return;
  }
  const net::ResponseCache* disk = &disk_;
  const net::Bytes& data = request->responseData();
  foundation::dispatchGlobal([disk, key, token, url = pending->url, type = request->responseHeader("Content-Type"),
                              body = std::string(data.begin(), data.end())] {
    const graphics::Image image = graphics::Image::decode(body);
    if (image) disk->store(url, type, body);
    foundation::dispatchMain([key, token, url, image] { ImageLoader::shared().decoded(key, token, url, image); });
  });
}

void ImageLoader::decoded(const ImageView* key, std::uint64_t token, const std::string& url,
                          const graphics::Image& image) {
  // Kept even when the view has moved on: the next view asking has it at once.
  if (image) memory_.insert(url, image);
  if (!pendingFor(key, token)) return;
  if (!image) foundation::log("image load failed: " + net::urlWithoutQuery(url) + " (" + describe(ImageLoadError::notAnImage) + ")");
  finish(key, image, image ? ImageLoadError::none : ImageLoadError::notAnImage);
}

void ImageLoader::finish(const ImageView* key, const graphics::Image& image, ImageLoadError error) {
  const auto found = pending_.find(key);
  if (found == pending_.end()) return;
  Pending done = std::move(found->second);
  pending_.erase(found);
  const auto view = done.view.lock();
  if (!view) return;
  view->loadPending_ = false;
  if (image) view->setImage(image);
  if (done.completion) done.completion(image, error);
}

void ImageLoader::dropGoneViews() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!it->second.view.expired()) {
      ++it;
      continue;
    }
    if (it->second.request) it->second.request->cancel();
    it = pending_.erase(it);
  }
}

}  // namespace ui
