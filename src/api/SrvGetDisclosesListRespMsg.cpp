/*
 * Parses one page of published tips from the sysParam envelope. The "list" entries become list
 * tips appended to m_data, and the "focus" entries become headline tips in focusArr. The two
 * builders read the same kinds of fields differently, and isFocus records which kind each record
 * is, "0" or "1". Both lists are read through answer::nonEmptyList, and parseJsonWithJsonString
 * always returns nothing.
 */
#include "api/SrvGetDisclosesListRespMsg.h"

#include "api/AnswerFields.h"
#include "platform/foundation/Text.h"

using foundation::Json;

namespace {

std::shared_ptr<SrvDisCloseData> listTip(const Json& entry) {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->title = answer::text(entry, "title");
  const Json* summary = foundation::member(entry, "summary");
  // Only a string summary is taken, with blanks and tabs trimmed; any other type leaves content
  // empty.
  if (summary && summary->is_string()) {
    tip->content = foundation::trimBlanksAndTabs(summary->get_ref<const std::string&>());
  }
  tip->m_id = answer::text(entry, "report_id");
  tip->disCloseType = answer::text(entry, "report_type");
  // Only a picture tip marked by the text "2" brings its pictures in the list.
  if (answer::isText(entry, "report_type", "2")) tip->imgsArr = answer::urls(entry, "img_url");
  // The list names at most one voice clip, as a single URL.
  const Json* audio = foundation::member(entry, "isaudio");
  // An empty or non-string "isaudio" leaves audioArr empty.
  if (audio && audio->is_string() && !audio->get_ref<const std::string&>().empty())
    tip->audioArr.push_back(audio->get<std::string>());
  tip->videoArr = answer::urls(entry, "video");
  // Both builders put the "description" text into imgUrl.
  tip->imgUrl = answer::text(entry, "description");
  tip->targetId = answer::text(entry, "targetid");
  tip->comentCount = answer::text(entry, "targetid_num");
  tip->flag = answer::textOnly(entry, "flag");
  tip->isFocus = "0";
  return tip;
}

std::shared_ptr<SrvDisCloseData> headlineTip(const Json& entry) {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->title = answer::text(entry, "title");
  tip->content = answer::text(entry, "content");
  tip->m_id = answer::text(entry, "report_id");
  // A headline tip takes its content untrimmed and its pictures from "image", whatever its report
  // type.
  tip->imgsArr = answer::urls(entry, "image");
  tip->audioArr = answer::urls(entry, "audio");
  tip->videoArr = answer::urls(entry, "video");
  tip->targetId = answer::text(entry, "targetid");
  tip->comentCount = answer::text(entry, "targetid_num");
  tip->imgUrl = answer::text(entry, "description");
  tip->flag = answer::textOnly(entry, "flag");
  tip->disCloseType = answer::text(entry, "report_type");
  tip->isFocus = "1";
  return tip;
}

}  // namespace

std::optional<Json> SrvGetDisclosesListRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                        std::int32_t statusCode,
                                                                        std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  // List tips are read before headline tips; each call only appends, so records already in m_data
  // or focusArr stay.
  answer::appendRecords(answer::nonEmptyList(*data, "list"), m_data, listTip);
  answer::appendRecords(answer::nonEmptyList(*data, "focus"), focusArr, headlineTip);
  return std::nullopt;
}
