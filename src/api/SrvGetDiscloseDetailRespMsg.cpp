/*
 * Parses one tip in full from the sysParam envelope into a SrvDisCloseData in detailData,
 * including its media URL lists and the newsroom's follow-ups. parseJsonWithJsonString always
 * returns nothing; callers read detailData, which stays null when the payload is missing or not an
 * object.
 */
#include "api/SrvGetDiscloseDetailRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvDiscloseFollowData.h"

using foundation::Json;

std::optional<Json> SrvGetDiscloseDetailRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                         std::int32_t statusCode,
                                                                         std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  auto tip = std::make_shared<SrvDisCloseData>();
  // The tip's id comes from "report_id" and its timestamp from "create_time", while
  // "top_create_time" is kept under its own name.
  tip->m_id = answer::text(*data, "report_id");
  tip->uid = answer::text(*data, "uid");
  tip->title = answer::text(*data, "title");
  tip->content = answer::text(*data, "content");
  tip->top_create_time = answer::text(*data, "top_create_time");
  tip->time = answer::text(*data, "create_time");
  tip->ip = answer::text(*data, "ip");
  tip->status = answer::text(*data, "status");
  tip->vote = answer::text(*data, "vote");
  // The comment count arrives as "targetid_num" and is kept as text.
  tip->comentCount = answer::text(*data, "targetid_num");
  tip->informant_name = answer::text(*data, "informant_name");
  tip->informant_tel = answer::text(*data, "informant_tel");
  tip->targetId = answer::text(*data, "targetid");
  // flag goes through answer::textOnly, unlike the neighbouring fields, which are read with
  // answer::text.
  tip->flag = answer::textOnly(*data, "flag");
  // The answer is this parser's own: its list moves into the record.
  tip->user = answer::takeList(json->at("data"), "user");
  tip->username = answer::text(*data, "username");
  tip->imgsArr = answer::urls(*data, "image");
  tip->audioArr = answer::urls(*data, "audio");
  tip->videoArr = answer::urls(*data, "video");
  tip->url = answer::text(*data, "url");
  // The follow-ups are the values of an object, in the answer's own order.
  answer::appendRecords(answer::object(*data, "follow"), tip->followArr, [](const Json& entry) {
    // Each follow-up keeps only the admin's name, its creation time and its text.
    auto followUp = std::make_shared<SrvDiscloseFollowData>();
    followUp->adminName = answer::text(entry, "admin_name");
    followUp->createTime = answer::text(entry, "create_time");
    followUp->content = answer::text(entry, "content");
    return followUp;
  });
  // detailData is assigned once, at the end, replacing any earlier tip.
  detailData = std::move(tip);
  return std::nullopt;
}
