/*
 * Parses one article from the sysParam envelope into a SrvNewsData in detailData, cleaning its
 * texts on the way. Center tags are removed from the content, the publish time is cut to month,
 * day and time, and non-breaking-space entities are removed from the picture captions.
 * parseJsonWithJsonString always returns nothing.
 */
#include "api/SrvGetNewsDetailRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvMediaData.h"
#include "platform/foundation/Text.h"

using foundation::Json;

namespace {

// "MM-dd HH:mm" out of "yyyy-MM-dd HH:mm:ss"; a shorter value has no such
// part and gives "".
std::string monthDayTime(const Json& article) {
  const Json* pubtime = foundation::member(article, "pubtime");
  if (!pubtime || !pubtime->is_string()) return "";
  const std::string& text = pubtime->get_ref<const std::string&>();
  // Lengths and offsets count UTF-16 units: a 16-unit "yyyy-MM-dd HH:mm" value yields units 5
  // through 15, "MM-dd HH:mm", while a 15-unit value yields "".
  if (foundation::utf16Length(text) < 16) return "";
  return foundation::utf16Substring(text, 5, 11);
}

std::string withoutCenterTags(std::string html) {
  // Both tags are removed wherever they appear; no other markup is touched.
  return foundation::replaceAll(foundation::replaceAll(std::move(html), "<center>", ""), "</center>", "");
}

}  // namespace

std::optional<Json> SrvGetNewsDetailRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                     std::int32_t statusCode,
                                                                     std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  auto article = std::make_shared<SrvNewsData>();
  article->m_id = answer::text(*data, "id");
  article->title = answer::text(*data, "title");
  article->author = answer::text(*data, "author");
  article->source = answer::text(*data, "source");
  // html is kept as sent; only content loses its center tags.
  article->html = answer::text(*data, "html");
  article->style = answer::decimalText(*data, "style");
  article->content = withoutCenterTags(answer::text(*data, "content"));
  article->create_time = monthDayTime(*data);
  article->url = answer::text(*data, "url");
  article->targetId = answer::text(*data, "targetid");
  article->commentNum = answer::text(*data, "targetid_num");
  answer::appendRecords(answer::list(*data, "media"), article->mediaArr, [](const Json& entry) {
    auto picture = std::make_shared<SrvMediaData>();
    picture->introduceString = foundation::replaceAll(answer::text(entry, "desc"), "&nbsp;", "");
    picture->imgUrl = answer::text(entry, "bimg");
    return picture;
  });
  // detailData is assigned only when the payload was an object; otherwise it keeps its earlier
  // value.
  detailData = std::move(article);
  return std::nullopt;
}
