/*
 * Parses one page of the reader's own tips from the sysParam envelope. The "list" object is walked
 * key by value: each key becomes a tip's id, and each value becomes a SrvDisCloseData appended to
 * m_data. Every tip's id, flag, status and vote are also written to the log.
 * parseJsonWithJsonString always returns nothing.
 */
#include "api/SrvGetMyReportsListRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Log.h"

using foundation::Json;

std::optional<Json> SrvGetMyReportsListRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                        std::int32_t statusCode,
                                                                        std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data) return std::nullopt;
  // The list is an object keyed by tip id; the key is the tip's id.
  answer::appendRecords(answer::object(*data, "list"), m_data, [](const std::string& id, const Json& entry) {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->title = answer::text(entry, "title");
    // Here the content comes from "desc" and the time from "date", not from the field names used
    // by the detail answer.
    tip->content = answer::text(entry, "desc");
    tip->time = answer::text(entry, "date");
    tip->m_id = id;
    tip->imgsArr = answer::urls(entry, "image");
    tip->audioArr = answer::urls(entry, "audio");
    tip->videoArr = answer::urls(entry, "video");
    tip->targetId = answer::text(entry, "targetid");
    tip->flag = answer::textOnly(entry, "flag");
    tip->status = answer::text(entry, "status");
    tip->vote = answer::text(entry, "vote");
    // The place label is stored in address.
    tip->address = answer::text(entry, "location_label");
    // The portal's values, escaped: a line break in one must not forge a log line.
    foundation::log("id=====" + foundation::escapedForLog(id) + "  flag======" + foundation::escapedForLog(tip->flag) +
                    " status======" + foundation::escapedForLog(tip->status) +
                    " vote=======" + foundation::escapedForLog(tip->vote));
    return tip;
  });
  return std::nullopt;
}
