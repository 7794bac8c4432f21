/*
 * Parses one page of the news list. The base parse checks the transport and the JSON, and
 * readSysParamEnvelope hands over "data" only when sys_param.ret_code reads 0. Entries under
 * "focus_list" become headline records in focusArr, and entries under "list" become list records
 * in m_data. Both builders make SrvNewsData records; isFocus, set to "1" or "0", tells the two
 * kinds apart. The method always returns nullopt, so callers read the fields instead.
 */
#include "api/SrvGetNewsListRespMsg.h"

#include "api/AnswerFields.h"

using foundation::Json;

namespace {

std::shared_ptr<SrvNewsData> headlineItem(const Json& entry) {
  auto item = std::make_shared<SrvNewsData>();
  item->type = answer::decimalText(entry, "type");
  item->m_id = answer::text(entry, "news_id");
  item->featureId = answer::text(entry, "id");
  item->title = answer::text(entry, "title");
  item->targetId = answer::text(entry, "targetid");
  item->style = answer::textOrDecimal(entry, "style");
  item->commentNum = answer::text(entry, "comment_num");
  item->imgUrl = answer::text(entry, "focus_pic");
  item->isFocus = "1";
  return item;
}

std::shared_ptr<SrvNewsData> listItem(const Json& entry) {
  auto item = std::make_shared<SrvNewsData>();
  item->featureId = answer::text(entry, "id");
  item->type = answer::decimalText(entry, "type");
  item->m_id = answer::text(entry, "news_id");
  item->title = answer::text(entry, "title");
  item->style = answer::textOrDecimal(entry, "style");
  item->targetId = answer::text(entry, "targetid");
  // Only list items get a summary, cut from "desc" by answer::summaryCut with the numbers 34 and
  // 32. Headline items have no content.
  item->content = answer::summaryCut(answer::text(entry, "desc"), 34, 32);
  item->commentNum = answer::text(entry, "comment_num");
  item->imgUrl = answer::text(entry, "list_pic");
  item->picturesCount = answer::decimalText(entry, "media_count");
  // Slide picture URLs are read only when the style text is "1". Any other style leaves imgs as
  // the new record holds it.
  if (item->style == "1") item->imgs = answer::urls(entry, "slide_pics");
  item->isFocus = "0";
  return item;
}

}  // namespace

std::optional<Json> SrvGetNewsListRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                   std::int32_t statusCode,
                                                                   std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  answer::appendRecords(answer::list(*data, "focus_list"), focusArr, headlineItem);
  answer::appendRecords(answer::list(*data, "list"), m_data, listItem);
  return std::nullopt;
}
