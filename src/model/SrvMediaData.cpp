/*
 * Field table of a gallery picture: its caption text and picture address.
 */
#include "model/SrvMediaData.h"

const SrvData::Fields& SrvMediaData::ownFields() const {
  static const Fields fields = {
      text("introduceString", &SrvMediaData::introduceString),
      text("imgUrl", &SrvMediaData::imgUrl),
  };
  return fields;
}
