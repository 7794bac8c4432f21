/*
 * Reads the reader's profile from an enciphered answer. The body is deciphered, its U+0000 fill is
 * stripped, and the base parses it. Then each string field of a "userinfo" object fills name,
 * phone or address.
 */
#include "api/SrvGetUserInformationRespMsg.h"

#include <algorithm>

#include "api/DES3Util.h"

using foundation::Json;

namespace {

std::optional<std::string> textOf(const Json& userinfo, const char* key) {
  const Json* value = foundation::member(userinfo, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

std::string SrvGetUserInformationRespMsg::removeZY(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// The plain text is the reader's personal data: it is never logged.
std::optional<Json> SrvGetUserInformationRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                         std::int32_t statusCode,
                                                                         std::int32_t errorCode) {
  // A failed decipher becomes an empty text. The base parse rejects it, so m_returnCode stays -1.
  std::string plain = removeZY(DES3Util::AES128Decrypt(text).value_or(""));
  auto json = SrvRespMsg::parseJsonWithJsonString(plain, statusCode, errorCode);
  if (!json || !json->is_object()) return std::nullopt;
  const Json* userinfo = foundation::member(*json, "userinfo");
  if (!userinfo) return std::nullopt;
  // Success is set as soon as "userinfo" exists, even if it then turns out not to be an object and
  // no field is read.
  m_returnCode = 0;
  if (!userinfo->is_object()) return std::nullopt;
  phone = textOf(*userinfo, "phone");
  address = textOf(*userinfo, "address");
  name = textOf(*userinfo, "name");
  return std::nullopt;
}
