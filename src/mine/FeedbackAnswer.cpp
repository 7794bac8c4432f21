/*
 * A missing or non-object answer stays unreadable; a "state" read as integer 1 is saved, and any
 * other value is refused with "mess".
 */
#include "mine/FeedbackAnswer.h"

#include "api/AnswerFields.h"

FeedbackAnswer FeedbackAnswer::read(const std::optional<foundation::Json>& json) {
  if (!json || !json->is_object()) return {};
  if (foundation::readIntegerCode(foundation::member(*json, "state")) == 1) return {Outcome::saved, {}};
  return {Outcome::refused, answer::text(*json, "mess")};
}
