/*
 * Reads the verdict on a profile write straight from the top-level object, with no envelope.
 */
#include "api/SrvGetModifyInformationRespMsg.h"

#include "api/AnswerFields.h"

using foundation::Json;

std::optional<Json> SrvGetModifyInformationRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                           std::int32_t statusCode,
                                                                           std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  if (!json || !json->is_object()) return std::nullopt;
  // Only a "state" of 1 sets m_returnCode to 0; any other value keeps m_returnCode and stores the
  // server's "mess" text in errorMSg.
  if (foundation::readIntegerCode(foundation::member(*json, "state")) == 1) {
    m_returnCode = 0;
  } else {
    errorMSg = answer::text(*json, "mess");
  }
  return std::nullopt;
}
