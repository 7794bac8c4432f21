/*
 * Parses one page of the ids of the reader's own comments from the errCode envelope into
 * SrvMessageData records in m_data, and works out the next page's cursor in lastId.
 */
#include "api/SrvGetMessageRespMsg.h"

#include "api/AnswerFields.h"
#include "model/SrvMessageData.h"

using foundation::Json;

std::optional<Json> SrvGetMessageRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                  std::int32_t statusCode,
                                                                  std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readErrCodeEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  lastId = answer::text(*data, "last");
  const Json* entries = answer::nonEmptyList(*data, "commentid");
  std::shared_ptr<SrvMessageData> last;
  // last tracks the record built most recently, so after the loop it holds the page's final
  // comment.
  answer::appendRecords(entries, m_data, [&last](const Json& entry) {
    last = std::make_shared<SrvMessageData>();
    last->targetId = answer::text(entry, "targetid");
    last->commentId = answer::text(entry, "id");
    return last;
  });
  // An empty server cursor stays empty; otherwise, when the entries pass answer::passesCap, the
  // final comment's id replaces it.
  if (!lastId.empty() && answer::passesCap(entries) && last) lastId = last->commentId;
  return std::nullopt;
}
