/*
 * Field table and comment count of a news item. An integer value of commentNum or picturesCount is
 * stored as its decimal text, imgs keeps only non-empty texts, and each object in mediaArr becomes
 * a gallery picture record.
 */
#include "model/SrvNewsData.h"

#include "model/CountText.h"

// commentNum stays text as the answer gave it; countOfText turns it into the number used by
// hasComments and the rows.
int SrvNewsData::commentCount() const { return countOfText(commentNum); }

const SrvData::Fields& SrvNewsData::ownFields() const {
  static const Fields fields = {
      text("featureId", &SrvNewsData::featureId),
      text("url", &SrvNewsData::url),
      text("title", &SrvNewsData::title),
      text("content", &SrvNewsData::content),
      text("summary", &SrvNewsData::summary),
      text("create_time", &SrvNewsData::create_time),
      text("source", &SrvNewsData::source),
      text("author", &SrvNewsData::author),
      text("status", &SrvNewsData::status),
      text("commentNum", &SrvNewsData::commentNum),
      text("picturesCount", &SrvNewsData::picturesCount),
      text("isFocus", &SrvNewsData::isFocus),
      text("imgUrl", &SrvNewsData::imgUrl),
      text("type", &SrvNewsData::type),
      texts("imgs", &SrvNewsData::imgs),
      text("style", &SrvNewsData::style),
      text("targetId", &SrvNewsData::targetId),
      records("mediaArr", &SrvNewsData::mediaArr),
      text("html", &SrvNewsData::html),
  };
  return fields;
}
