/*
 * Reads the portal's advertisement answer: only an object whose "sys_param" "ret_code" reads as
 * integer 0 and which carries a "data" object yields its picture and link.
 */
#include "tips/AdBoxAnswer.h"

using foundation::Json;

std::optional<AdBoxAnswer> AdBoxAnswer::read(const std::optional<Json>& json) {
  if (!json || !json->is_object()) return std::nullopt;
  const Json* sysParam = foundation::member(*json, "sys_param");
  if (foundation::readIntegerCode(sysParam ? foundation::member(*sysParam, "ret_code") : nullptr) != 0)
    return std::nullopt;
  const Json* data = foundation::member(*json, "data");
  if (!data || !data->is_object()) return std::nullopt;
  return AdBoxAnswer{foundation::textMember(*data, "img_url"), foundation::textMember(*data, "url")};
}
