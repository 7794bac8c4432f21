/*
 * Field table of a comment's id pair; an integer id is stored as its decimal text.
 */
#include "model/SrvMessageData.h"

const SrvData::Fields& SrvMessageData::ownFields() const {
  static const Fields fields = {
      text("targetId", &SrvMessageData::targetId),
      text("commentId", &SrvMessageData::commentId),
  };
  return fields;
}
