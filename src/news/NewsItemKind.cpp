/*
 * Decides which reading screen a news record opens and builds it. The style is checked before the
 * type, so a record with style "1" and type "1" is a gallery, never a topic.
 */
#include "news/NewsItemKind.h"

#include "model/SrvNewsData.h"
#include "news/FeaturesViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"

bool NewsItemKind::isGallery(const SrvNewsData& item) { return item.style == "1"; }

NewsItemKind::Kind NewsItemKind::byStyle(const SrvNewsData& item) { return isGallery(item) ? gallery : article; }

NewsItemKind::Kind NewsItemKind::of(const SrvNewsData& item) {
  if (isGallery(item)) return gallery;
  return item.type == "1" ? topic : article;
}

std::shared_ptr<BaseViewController> NewsItemKind::screenFor(Kind kind, const std::shared_ptr<SrvNewsData>& item,
                                                            const std::optional<std::string>& summary) {
  // A topic screen takes only the feature id, which is empty when no record is given; the record
  // and summary are not passed on.
  if (kind == topic) {
    auto screen = std::make_shared<FeaturesViewController>();
    screen->setFeatureId(item ? item->featureId : std::string());
    return screen;
  }
  std::shared_ptr<NewsItemViewController> screen;
  if (kind == gallery) screen = std::make_shared<LanternViewController>();
  else screen = std::make_shared<NewsDetailViewController>();
  if (summary) screen->setSummary(*summary);
  screen->setData(item);
  return screen;
}
