/*
 * Gives the tip record its field table and its comment count. The SrvData filler walks this table
 * after the base fields and stores each answer key into the member of the same name. A text member
 * takes a text or an integer; a text list keeps only non-empty texts; an entry that is not an
 * object is dropped.
 */
#include "model/SrvDisCloseData.h"

#include "model/CountText.h"

// The count is read from the stored comentCount text at each call, so hasComments and the screens
// never parse that text themselves.
int SrvDisCloseData::commentCount() const { return countOfText(comentCount); }

const SrvData::Fields& SrvDisCloseData::ownFields() const {
  // Built once on first use and shared by every tip; "user" keeps its list entries as raw JSON,
  // while each object in followArr becomes a follow-up record.
  static const Fields fields = {
      text("title", &SrvDisCloseData::title),
      text("content", &SrvDisCloseData::content),
      text("address", &SrvDisCloseData::address),
      texts("imgsArr", &SrvDisCloseData::imgsArr),
      texts("audioArr", &SrvDisCloseData::audioArr),
      texts("videoArr", &SrvDisCloseData::videoArr),
      text("imgUrl", &SrvDisCloseData::imgUrl),
      text("disCloseType", &SrvDisCloseData::disCloseType),
      text("summary", &SrvDisCloseData::summary),
      text("uid", &SrvDisCloseData::uid),
      text("top_create_time", &SrvDisCloseData::top_create_time),
      text("time", &SrvDisCloseData::time),
      text("ip", &SrvDisCloseData::ip),
      text("status", &SrvDisCloseData::status),
      text("vote", &SrvDisCloseData::vote),
      text("comentCount", &SrvDisCloseData::comentCount),
      text("informant_name", &SrvDisCloseData::informant_name),
      text("informant_tel", &SrvDisCloseData::informant_tel),
      text("flag", &SrvDisCloseData::flag),
      text("targetId", &SrvDisCloseData::targetId),
      jsonList("user", &SrvDisCloseData::user),
      text("username", &SrvDisCloseData::username),
      text("url", &SrvDisCloseData::url),
      text("create_time", &SrvDisCloseData::create_time),
      text("isFocus", &SrvDisCloseData::isFocus),
      records("followArr", &SrvDisCloseData::followArr),
  };
  return fields;
}
