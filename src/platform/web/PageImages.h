#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"

namespace net {
class HttpRequest;
}

namespace web {

// The pictures of one page, fetched once each over http(s) and kept while
// the page shows. Main thread only; going away cancels what is pending.
class PageImages {
 public:
  // Called after a picture arrives, so the page can lay out again.
  explicit PageImages(std::function<void()> onArrival);
  ~PageImages();
  PageImages(const PageImages&) = delete;
  PageImages& operator=(const PageImages&) = delete;

  // Starts fetching the absolute address unless known already.
  void fetch(const std::string& url);
  // No image until it has arrived (or when it never will).
  graphics::Image image(const std::string& url) const;
  bool hasPending() const;

 private:
  struct Entry {
    std::shared_ptr<net::HttpRequest> request;
    graphics::Image image;
  };
  struct State {
    std::map<std::string, Entry> entries;
    std::function<void()> onArrival;
  };
  std::shared_ptr<State> state_;
};

}  // namespace web
