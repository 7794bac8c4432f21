#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace web {

// What a page's layout knows of its pictures where the page engine runs:
// the addresses the page holds, in its order, the size of each that the
// app has in (none until then: the layout gives it no room), and where
// the last layout placed them. The pictures themselves stay with the app
// (PageImages), which fetches and draws them. One thread at a time.
class PagePictures {
 public:
  using Tops = std::vector<std::pair<int, std::string>>;

  void want(const std::string& url);
  // The addresses wanted since the last time they were taken.
  std::vector<std::string> takeWanted();
  void arrived(const std::string& url, graphics::Size size);
  graphics::Size size(const std::string& url) const;
  // Each picture's top (page pixels) as the last layout placed it.
  void place(Tops tops) { tops_ = std::move(tops); }
  const Tops& tops() const { return tops_; }

 private:
  std::unordered_map<std::string, graphics::Size> sizes_;  // every one wanted or arrived
  std::vector<std::string> wanted_;
  Tops tops_;
};

}  // namespace web
