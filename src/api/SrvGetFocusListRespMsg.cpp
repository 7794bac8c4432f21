/*
 * Parses the headline sections of the news side into SrvFeaturesData sections in m_data; unlike
 * the other answers, the sysParam payload here is an array rather than an object. Each section's
 * "articles" entries become SrvNewsData items built by sectionItem, which picks the picture field
 * from the section's style. parseJsonWithJsonString always returns nothing.
 */
#include "api/SrvGetFocusListRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"

using foundation::Json;

namespace {

// A section of style "3" shows focus pictures; the others list pictures.
std::shared_ptr<SrvNewsData> sectionItem(const Json& entry, const std::string& sectionStyle) {
  auto item = std::make_shared<SrvNewsData>();
  item->url = answer::text(entry, "url");
  item->m_id = answer::text(entry, "news_id");
  item->title = answer::text(entry, "title");
  item->style = answer::textOrDecimal(entry, "style");
  item->targetId = answer::text(entry, "targetid");
  item->content = answer::summaryCut(answer::text(entry, "desc"), 26, 24);
  item->commentNum = answer::text(entry, "comment_num");
  // A section styled "3" gives its items the "focus_pic" URL, and any other style gives the
  // "list_pic" one; a non-string picture leaves imgUrl unset.
  const Json* picture = foundation::member(entry, sectionStyle == "3" ? "focus_pic" : "list_pic");
  if (picture && picture->is_string()) item->imgUrl = picture->get<std::string>();
  return item;
}

}  // namespace

std::optional<Json> SrvGetFocusListRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                    std::int32_t statusCode,
                                                                    std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_array()) return std::nullopt;
  answer::appendRecords(data, m_data, [](const Json& entry) {
    auto section = std::make_shared<SrvFeaturesData>();
    section->m_id = answer::decimalText(entry, "id");
    section->column_name = answer::text(entry, "title");
    // style must be set before the items are built, because the item lambda reads section->style
    // by reference; set later, the items would see the value from before this assignment.
    section->style = answer::textOrDecimal(entry, "style");
    answer::appendRecords(answer::list(entry, "articles"), section->list,
                          [&](const Json& item) { return sectionItem(item, section->style); });
    return section;
  });
  return std::nullopt;
}
