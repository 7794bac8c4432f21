/*
 * Field table of a comment's author: a nickname and two picture texts.
 */
#include "model/SrvUserInformationData.h"

const SrvData::Fields& SrvUserInformationData::ownFields() const {
  static const Fields fields = {
      text("nickName", &SrvUserInformationData::nickName),
      text("headUrl", &SrvUserInformationData::headUrl),
      text("icon", &SrvUserInformationData::icon),
  };
  return fields;
}
