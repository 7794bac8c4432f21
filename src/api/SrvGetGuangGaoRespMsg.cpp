/*
 * Reads the splash-advertisement feed with no envelope: the top-level "data" list moves unchanged
 * into entries.
 */
#include "api/SrvGetGuangGaoRespMsg.h"

#include "api/AnswerFields.h"

using foundation::Json;

std::optional<Json> SrvGetGuangGaoRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                   std::int32_t statusCode,
                                                                   std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  if (!json || !json->is_object()) return std::nullopt;
  // Without a "data" list, m_returnCode keeps whatever value it had and entries stays empty.
  if (!answer::list(*json, "data")) return std::nullopt;
  m_returnCode = 0;
  entries = answer::takeList(*json, "data");
  return std::nullopt;
}
