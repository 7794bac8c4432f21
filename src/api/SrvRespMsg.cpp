/*
 * Holds the first stage that every response parse shares. The transport result is mapped to
 * m_NetWorkCode, m_returnCode is reset to failure, and only a clean HTTP 200 body is parsed as
 * JSON. The envelope readers then let a subclass set m_returnCode to 0 and reach the "data"
 * payload.
 */
#include "api/SrvRespMsg.h"

#include "platform/foundation/Log.h"

using foundation::Json;

void SrvRespMsg::parseJsonWithResponseStatusCode(std::int32_t statusCode, std::int32_t errorCode) {
  // A transport failure outranks the HTTP status. A time-out gives -2 even with a 200, and any
  // code other than kNoFailure gives -1.
  if (errorCode == kTimedOut) {
    m_NetWorkCode = -2;
  } else if (errorCode != kNoFailure) {
    m_NetWorkCode = -1;
  } else if (statusCode == 200) {
    m_NetWorkCode = 0;
  } else if (statusCode == 404) {
    m_NetWorkCode = -4;
  } else if (statusCode == 500) {
    m_NetWorkCode = -5;
  } else {
    m_NetWorkCode = -1;
  }
}

std::optional<Json> SrvRespMsg::parseJsonWithJsonString(const std::string& text,
                                                        std::int32_t statusCode,
                                                        std::int32_t errorCode) {
  parseJsonWithResponseStatusCode(statusCode, errorCode);
  // The reset comes before the status check, so a reused message never keeps an earlier success.
  m_returnCode = -1;
  if (m_NetWorkCode != 0) return std::nullopt;
  return parseJsonWithString(text);
}

std::optional<Json> SrvRespMsg::parseJsonWithString(const std::string& text) {
  if (text.empty()) {
    foundation::log("json is nil");
    return std::nullopt;
  }
  return foundation::parseJsonContainer(text);
}

const Json* SrvRespMsg::readSysParamEnvelope(const std::optional<Json>& answer) {
  if (!answer || !answer->is_object()) return nullptr;
  const Json* sysParam = foundation::member(*answer, "sys_param");
  const Json* code = sysParam ? foundation::member(*sysParam, "ret_code") : nullptr;
  if (foundation::readIntegerCode(code) != 0) return nullptr;
  m_returnCode = 0;
  return foundation::member(*answer, "data");
}

const Json* SrvRespMsg::readErrCodeEnvelope(const std::optional<Json>& answer) {
  if (!answer || !answer->is_object()) return nullptr;
  if (foundation::readIntegerCode(foundation::member(*answer, "errCode")) != 0) return nullptr;
  m_returnCode = 0;
  return foundation::member(*answer, "data");
}
