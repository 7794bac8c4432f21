/*
 * Parses the texts of given comments from the errCode envelope into SrvCommentData records in
 * m_data, reusing the comments-list builder.
 */
#include "api/SrvGetMessageDetailRespMsg.h"

#include "api/AnswerFields.h"
#include "api/SrvGetCommentsListRespMsg.h"

using foundation::Json;

std::optional<Json> SrvGetMessageDetailRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                        std::int32_t statusCode,
                                                                        std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readErrCodeEnvelope(json);
  if (!data) return std::nullopt;
  answer::appendRecords(answer::nonEmptyList(*data, "commentid"), m_data, [](const Json& entry) {
    auto comment = SrvGetCommentsListRespMsg::commentWithEntry(entry);
    // Unlike a comments-list page, these comments can belong to different targets, so each record
    // also keeps its own "targetid".
    comment->targetId = answer::text(entry, "targetid");
    return comment;
  });
  return std::nullopt;
}
