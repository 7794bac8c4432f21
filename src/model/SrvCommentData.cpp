/*
 * Lists the JSON keys a comment reads, after the inherited m_id. Two keys hold nested records
 * tagged with the class names SrvAddressData and SrvUserInformationData, and the other seven are
 * text.
 */
#include "model/SrvCommentData.h"

const SrvData::Fields& SrvCommentData::ownFields() const {
  static const Fields fields = {
      text("commentContent", &SrvCommentData::commentContent),
      text("commentTime", &SrvCommentData::commentTime),
      text("userAddress", &SrvCommentData::userAddress),
      record("addressData", "SrvAddressData", &SrvCommentData::addressData),
      record("userInformation", "SrvUserInformationData", &SrvCommentData::userInformation),
      text("articleId", &SrvCommentData::articleId),
      text("articleTitle", &SrvCommentData::articleTitle),
      text("targetId", &SrvCommentData::targetId),
      text("articleUrl", &SrvCommentData::articleUrl),
  };
  return fields;
}
