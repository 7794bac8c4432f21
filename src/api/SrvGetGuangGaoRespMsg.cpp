#include "api/SrvGetGuangGaoRespMsg.h"

#include "api/AnswerFields.h"

using foundation::Json;

std::optional<Json> SrvGetGuangGaoRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                   std::int32_t statusCode,
                                                                   std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  if (!json || !json->is_object()) return std::nullopt;
  const Json* feed = answer::list(*json, "data");
  if (!feed) return std::nullopt;
  m_returnCode = 0;
  entries = feed->get<std::vector<Json>>();
  return std::nullopt;
}
