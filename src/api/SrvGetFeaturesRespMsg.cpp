/*
 * Parses one special topic from the sysParam envelope. Its header texts go into the message's own
 * string fields, and each "articles" entry becomes a SrvFeaturesData section in m_data that holds
 * the section's SrvNewsData items. topicItem builds one item, and parseJsonWithJsonString always
 * returns nothing.
 */
#include "api/SrvGetFeaturesRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"

using foundation::Json;

namespace {

std::shared_ptr<SrvNewsData> topicItem(const Json& entry) {
  auto item = std::make_shared<SrvNewsData>();
  // The item's "id" becomes featureId, while the news id from "newsid" becomes m_id.
  item->featureId = answer::text(entry, "id");
  item->type = answer::decimalText(entry, "type");
  item->m_id = answer::text(entry, "newsid");
  item->title = answer::text(entry, "title");
  item->style = answer::text(entry, "style");
  item->targetId = answer::text(entry, "targetid");
  // The description is shortened by answer::summaryCut before it is stored as content.
  item->content = answer::summaryCut(answer::text(entry, "desc"), 26, 24);
  item->commentNum = answer::text(entry, "comment_num");
  item->imgUrl = answer::text(entry, "list_pic");
  // Only a gallery marked by the text "1" brings its pictures along here.
  if (answer::isText(entry, "style", "1")) item->imgs = answer::urls(entry, "slide_pics");
  return item;
}

}  // namespace

std::optional<Json> SrvGetFeaturesRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                   std::int32_t statusCode,
                                                                   std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  // Header texts are read only once the payload is known to be an object.
  title = answer::text(*data, "title");
  content = answer::text(*data, "desc");
  pubtime = answer::text(*data, "pubtime");
  iphone_head_pic = answer::text(*data, "iphone_head_pic");
  focus_pic = answer::text(*data, "focus_pic");
  answer::appendRecords(answer::list(*data, "articles"), m_data, [](const Json& entry) {
    auto section = std::make_shared<SrvFeaturesData>();
    section->column_name = answer::text(entry, "column_name");
    // Every "articles" entry yields a section, whatever its "list" holds.
    answer::appendRecords(answer::list(entry, "list"), section->list, topicItem);
    return section;
  });
  return std::nullopt;
}
