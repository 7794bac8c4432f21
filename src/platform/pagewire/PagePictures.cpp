/*
 * Keeps, for one page, which picture addresses it asked for, queuing each new one once, and the
 * size the app reported for each; an address with no size yet gives an empty Size.
 */
#include "platform/pagewire/PagePictures.h"

namespace web {

void PagePictures::want(const std::string& url) {
  if (!url.empty() && sizes_.try_emplace(url).second) wanted_.push_back(url);
}

std::vector<std::string> PagePictures::takeWanted() { return std::exchange(wanted_, {}); }

void PagePictures::arrived(const std::string& url, graphics::Size size) { sizes_[url] = size; }

graphics::Size PagePictures::size(const std::string& url) const {
  const auto found = sizes_.find(url);
  return found == sizes_.end() ? graphics::Size{} : found->second;
}

}  // namespace web
