#include "tips/SearchAnswer.h"

#include "api/AnswerFields.h"
#include "platform/foundation/Text.h"

using foundation::Json;

namespace {

// A value of the wrong kind counts as missing: texts must be texts; ids,
// counts and codes may come as texts or integers.
std::shared_ptr<SrvDisCloseData> hit(const Json& entry) {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->title = foundation::textMember(entry, "title");
  tip->content = foundation::trimBlanksAndTabs(foundation::textMember(entry, "content"));
  tip->m_id = answer::text(entry, "report_id");
  tip->disCloseType = answer::text(entry, "report_type");
  // The key alone marks a voice clip, whatever it holds.
  if (const Json* audio = foundation::member(entry, "isaudio")) tip->audioArr.push_back(foundation::textOrNumberText(*audio));
  tip->videoArr = answer::urls(entry, "video");
  const std::vector<std::string> pictures = answer::urls(entry, "image_description");
  if (!pictures.empty()) tip->imgUrl = pictures.front();
  tip->targetId = answer::text(entry, "targetid");
  tip->comentCount = answer::text(entry, "targetid_num");
  tip->flag = answer::text(entry, "flag");
  tip->create_time = foundation::textMember(entry, "create_time");
  return tip;
}

}  // namespace

std::optional<SearchAnswer> SearchAnswer::read(const std::optional<Json>& json) {
  if (!json || !json->is_object()) return std::nullopt;
  const Json* sysParam = foundation::member(*json, "sys_param");
  if (foundation::readIntegerCode(sysParam ? foundation::member(*sysParam, "ret_code") : nullptr) != 0)
    return std::nullopt;
  SearchAnswer page;
  const Json* data = foundation::member(*json, "data");
  if (!data) return page;
  const Json* pageInfo = answer::object(*data, "page");
  page.count = foundation::readIntegerCode(pageInfo ? foundation::member(*pageInfo, "count") : nullptr);
  answer::appendRecords(answer::list(*data, "list"), page.hits, hit);
  return page;
}
