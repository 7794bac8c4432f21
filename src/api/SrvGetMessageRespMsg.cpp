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
  if (const Json* ids = answer::nonEmptyList(*data, "commentid")) {
    for (const Json& entry : *ids) {
      if (!entry.is_object()) continue;
      auto message = std::make_shared<SrvMessageData>();
      message->targetId = answer::text(entry, "targetid");
      message->commentId = answer::text(entry, "id");
      m_data.push_back(std::move(message));
    }
  }
  return std::nullopt;
}
