/*
 * Reads the portal's version answer. Without "ios_version" it yields version 0 and empty text. For
 * text versions, "1.35abc" reads 1.35 and "abc" reads 0.
 */
#include "app/VersionAnswer.h"

#include <cstdlib>

VersionAnswer VersionAnswer::read(const foundation::Json& json) {
  const foundation::Json* info = foundation::member(json, "ios_version");
  if (!info) return {};
  return {number(foundation::member(*info, "value")), foundation::textMember(*info, "desc")};
}

float VersionAnswer::number(const foundation::Json* value) {
  if (!value) return 0;
  if (value->is_number()) return value->get<float>();
  if (value->is_string()) return std::strtof(value->get_ref<const std::string&>().c_str(), nullptr);
  return 0;
}
