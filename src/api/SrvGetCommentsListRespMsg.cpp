/*
 * Parses one page of a target's comments from the sysParam envelope into SrvCommentData records
 * appended to m_data, along with the next-page cursor and the total count. commentWithEntry builds
 * a single record; it is public and static so that the message-detail parser can reuse it.
 * parseJsonWithJsonString always returns nothing; the results live in the fields.
 */
#include "api/SrvGetCommentsListRespMsg.h"

#include <algorithm>
#include <limits>

#include "api/AnswerFields.h"
#include "model/SrvAddressData.h"
#include "model/SrvUserInformationData.h"

using foundation::Json;

std::shared_ptr<SrvCommentData> SrvGetCommentsListRespMsg::commentWithEntry(const Json& entry) {
  auto comment = std::make_shared<SrvCommentData>();
  comment->m_id = answer::text(entry, "id");
  comment->commentContent = answer::text(entry, "content");
  comment->commentTime = answer::text(entry, "date");
  comment->userAddress = answer::text(entry, "timeDifference");
  // userInformation and addressData stay null when their objects are absent from the entry.
  if (const Json* user = answer::object(entry, "userinfo")) {
    comment->userInformation = std::make_shared<SrvUserInformationData>();
    comment->userInformation->nickName = answer::text(*user, "nick");
    comment->userInformation->headUrl = answer::text(*user, "head");
  }
  if (const Json* place = answer::object(entry, "address")) {
    comment->addressData = std::make_shared<SrvAddressData>();
    comment->addressData->locationAddress = answer::text(*place, "locationaddress");
    comment->addressData->locationName = answer::text(*place, "locationname");
  }
  return comment;
}

std::optional<Json> SrvGetCommentsListRespMsg::parseJsonWithJsonString(const std::string& text,
                                                                       std::int32_t statusCode,
                                                                       std::int32_t errorCode) {
  auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
  const Json* data = readSysParamEnvelope(json);
  if (!data || !data->is_object()) return std::nullopt;
  // A numeric cursor is still a cursor: dropping it would restart the list.
  const Json* last = foundation::member(*data, "last");
  // A cursor of any other type, or none at all, leaves lastCommentId as it was, which is unset on
  // a fresh message.
  if (last && (last->is_string() || last->is_number_integer())) {
    lastCommentId = foundation::textOrNumberText(*last);
  }
  const Json* total = foundation::member(*data, "total");
  if (total && total->is_number()) {
    using Limits = std::numeric_limits<std::int32_t>;
    // The total is clamped into int32 range, so 5000000000 becomes 2147483647 rather than
    // wrapping.
    commentCount = static_cast<std::int32_t>(
        std::clamp<long long>(foundation::readIntegerCode(total), Limits::min(), Limits::max()));
  }
  const Json* entries = answer::nonEmptyList(*data, "commentid");
  answer::appendRecords(entries, m_data, commentWithEntry);
  // The id of the last comment appended replaces the server's cursor only when the server gave a
  // cursor at all and the entries pass answer::passesCap.
  if (lastCommentId && answer::passesCap(entries) && !m_data.empty()) lastCommentId = m_data.back()->m_id;
  return std::nullopt;
}
