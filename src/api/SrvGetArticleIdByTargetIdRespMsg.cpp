/*
 * Reads the comment service's answer that links a comment target to its article. The errCode
 * envelope's payload becomes one SrvCommentData in commentData. parseJsonWithJsonString always
 * returns nothing, so callers read the field instead.
 */
#include "api/SrvGetArticleIdByTargetIdRespMsg.h"

#include "api/AnswerFields.h"

using foundation::Json;

std::optional<Json> SrvGetArticleIdByTargetIdRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                              std::int32_t statusCode,
                                                                              std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readErrCodeEnvelope(json);
  // A missing or non-object payload leaves commentData null.
  if (!data || !data->is_object()) return std::nullopt;
  auto article = std::make_shared<SrvCommentData>();
  article->m_id = answer::text(*data, "targetid");
  article->targetId = article->m_id;
  article->articleId = answer::text(*data, "articleid");
  article->articleTitle = answer::text(*data, "title");
  article->articleUrl = answer::text(*data, "url");
  commentData = std::move(article);
  return std::nullopt;
}
