/*
 * Reads the verdict on a posted comment. An errCode of 0 sets m_returnCode to 0. Otherwise the
 * service's errorMsg and errCode are kept as text for the caller.
 */
#include "api/SrvSubmitCommentRespMsg.h"

#include "api/AnswerFields.h"

using foundation::Json;

std::optional<Json> SrvSubmitCommentRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                     std::int32_t statusCode,
                                                                     std::int32_t transportCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, transportCode);
  if (!json || !json->is_object()) return std::nullopt;
  const Json* code = foundation::member(*json, "errCode");
  // An answer without an errCode counts as refused, not as a success.
  if (code && foundation::readIntegerCode(code) == 0) {
    m_returnCode = 0;
    return std::nullopt;
  }
  errorString = answer::text(*json, "errorMsg");
  errorCode = answer::decimalText(*json, "errCode");
  return std::nullopt;
}
