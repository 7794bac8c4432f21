#include "tips/ActivityAnswer.h"

namespace {

bool isRunning(const foundation::Json& status) {
  if (status.is_number()) return status.get<double>() == 1;
  // atoi would be undefined on a run of digits past an int.
  if (status.is_string()) return foundation::readIntegerCode(&status) == 1;
  return false;
}

}  // namespace

std::optional<ActivityAnswer> ActivityAnswer::read(const std::optional<foundation::Json>& json) {
  const foundation::Json* status = json ? foundation::member(*json, "status") : nullptr;
  if (!status || !isRunning(*status)) return std::nullopt;
  return ActivityAnswer{foundation::textMember(*json, "title"), foundation::textMember(*json, "url")};
}
