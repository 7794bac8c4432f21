#pragma once
#include <optional>
#include <string>

#include "api/SrvRespMsg.h"

// The logged-in reader's profile. The answer is enciphered; its fields are
// parsed here on the parsing thread. The parser changes no login state: the
// facade copies them into its loginUser on the main thread before the
// requester hears of them.
class SrvGetUserInformationRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetUserInformationRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  // The text with every U+0000 (the cipher's fill) removed.
  static std::string removeZY(std::string text);

  // The texts the answer gave; a field it lacked, or gave as no text, stays
  // unset and leaves the profile's value as it was.
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<std::string> address;
};
