#include "platform/web/PageImages.h"

#include <string_view>

#include "platform/net/HttpRequest.h"
#include "platform/web/UrlResolve.h"

namespace web {

PageImages::PageImages(std::function<void()> onArrival) : state_(std::make_shared<State>()) {
  state_->onArrival = std::move(onArrival);
}

PageImages::~PageImages() {
  for (auto& [url, entry] : state_->entries) {
    if (entry.request) entry.request->cancel();
  }
}

void PageImages::fetch(const std::string& url) {
  const std::string scheme = schemeOf(url);
  if ((scheme != "http" && scheme != "https") || state_->entries.contains(url)) return;
  auto request = net::HttpRequest::make(url);
  state_->entries[url].request = request;
  std::weak_ptr<State> weak = state_;
  request->setCompletion([weak, url](const std::shared_ptr<net::HttpRequest>& done) {
    auto state = weak.lock();
    if (!state) return;
    Entry& entry = state->entries[url];
    entry.request.reset();
    if (done->failed() || done->status() / 100 != 2) return;
    const auto& bytes = done->responseData();
    entry.image = graphics::Image::decode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (entry.image && state->onArrival) state->onArrival();
  });
  request->start();
}

graphics::Image PageImages::image(const std::string& url) const {
  const auto found = state_->entries.find(url);
  return found == state_->entries.end() ? graphics::Image{} : found->second.image;
}

bool PageImages::hasPending() const {
  for (const auto& [url, entry] : state_->entries) {
    if (entry.request) return true;
  }
  return false;
}

}  // namespace web
