#include "api/SrvGetMessageRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvMessageData.h"

using foundation::Json;

std::optional<Json> SrvGetMessageRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                  std::int32_t statusCode,
                                                                  std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readErrCodeEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  lastId = answer::text(*data, "last");
  answer::appendRecords(answer::nonEmptyList(*data, "commentid"), m_data, [](const Json& entry) {
    auto message = std::make_shared<SrvMessageData>();
    message->targetId = answer::text(entry, "targetid");
    message->commentId = answer::text(entry, "id");
    return message;
  });
  return std::nullopt;
}
