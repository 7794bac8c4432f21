#pragma once
#include <optional>
#include <string>

#include "api/SrvReqMsg.h"

// The profile write: name, phone and address, each enciphered. A field left
// unset is not sent, so the portal keeps what it has for it.
class SrvGetModifyInformationReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetModifyInformationReqMsg)
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<std::string> address;
};
