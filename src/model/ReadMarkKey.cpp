/*
 * Builds read-mark keys: news items by featureId when set, otherwise by id; any other item as a
 * tip.
 */
#include "model/ReadMarkKey.h"

#include "model/SrvNewsData.h"

std::string ReadMarkKey(const SrvData& item) {
  if (const auto* news = dynamic_cast<const SrvNewsData*>(&item)) {
    if (!news->featureId.empty()) return "featureid_" + news->featureId;
    return "news_" + news->m_id;
  }
  return "disclose_" + item.m_id;
}
