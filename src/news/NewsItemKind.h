#pragma once
#include <memory>
#include <optional>
#include <string>

class BaseViewController;
class SrvNewsData;

// Which reading screen a news record opens. The news list, its headline
// strip and a pushed news item ask the whole rule; inside a topic and in
// the headline columns only the style counts, since a topic entry there
// is read as an article.
class NewsItemKind {
 public:
  enum Kind { gallery, topic, article };

  // A style of "1" is a gallery; then a type of "1" a topic; else an article.
  static Kind of(const SrvNewsData& item);
  static Kind byStyle(const SrvNewsData& item);
  static bool isGallery(const SrvNewsData& item);

  // The screen of the kind, filled as its opener hands it over: a gallery
  // or an article gets the record and, when given, the summary; a topic
  // only its id. The caller pushes it.
  static std::shared_ptr<BaseViewController> screenFor(Kind kind, const std::shared_ptr<SrvNewsData>& item,
                                                       const std::optional<std::string>& summary);
};
