/*
 * Field table of a tip's follow-up: each object in a tip's followArr fills these three texts.
 */
#include "model/SrvDiscloseFollowData.h"

const SrvData::Fields& SrvDiscloseFollowData::ownFields() const {
  static const Fields fields = {
      text("adminName", &SrvDiscloseFollowData::adminName),
      text("createTime", &SrvDiscloseFollowData::createTime),
      text("content", &SrvDiscloseFollowData::content),
  };
  return fields;
}
