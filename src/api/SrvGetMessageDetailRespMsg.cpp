#include "api/SrvGetMessageDetailRespMsg.h"

#include "api/AnswerFields.h"
#include "api/SrvGetCommentsListRespMsg.h"

using foundation::Json;

std::optional<Json> SrvGetMessageDetailRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                        std::int32_t statusCode,
                                                                        std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readErrCodeEnvelope(json);
  const Json* comments = data ? answer::nonEmptyList(*data, "commentid") : nullptr;
  if (!comments) return std::nullopt;
  for (const Json& entry : *comments) {
    if (!entry.is_object()) continue;
    auto comment = SrvGetCommentsListRespMsg::commentWithEntry(entry);
    comment->targetId = answer::text(entry, "targetid");
    m_data.push_back(std::move(comment));
  }
  return std::nullopt;
}
