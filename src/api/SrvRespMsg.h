#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/SrvData.h"
#include "platform/foundation/Json.h"

// Base of every response message ("Srv" + call name + "RespMsg").
class SrvRespMsg {
 public:
  virtual ~SrvRespMsg() = default;
  virtual const char* className() const = 0;

  // 0 when the envelope reports success, else -1.
  std::int32_t m_returnCode = -1;
  // 0 HTTP 200, -4 HTTP 404, -5 HTTP 500, -2 time-out, -1 anything else.
  std::int32_t m_NetWorkCode = -1;
  std::vector<std::shared_ptr<SrvData>> m_data;

  // Transport codes as the request service hands them over.
  static constexpr std::int32_t kNoFailure = -1;
  static constexpr std::int32_t kTimedOut = 2;
  static constexpr std::int32_t kOtherFailure = 0;

  // The base sets the transport result, resets m_returnCode to -1 and yields
  // the answer's JSON only for an HTTP 200 that parses to a non-empty
  // container. Subclasses call it first, then read their envelope.
  virtual std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                                  std::int32_t statusCode,
                                                                  std::int32_t errorCode);
  void parseJsonWithResponseStatusCode(std::int32_t statusCode, std::int32_t errorCode);
  static std::optional<foundation::Json> parseJsonWithString(const std::string& text);

 protected:
  // Envelope readers of the base parse's answer: on success m_returnCode
  // becomes 0 and the value under "data" is returned for the payload to be
  // read; nullptr when it is absent, when no object came back, or when the
  // envelope reports failure.
  const foundation::Json* readSysParamEnvelope(const std::optional<foundation::Json>& answer);
  const foundation::Json* readErrCodeEnvelope(const std::optional<foundation::Json>& answer);
};

#define LANXI_RESPONSE_CLASS(Name) \
  const char* className() const override { return #Name; }
