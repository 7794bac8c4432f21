/*
 * Maps the JSON keys locationName and locationAddress onto an address's two text members.
 */
#include "model/SrvAddressData.h"

const SrvData::Fields& SrvAddressData::ownFields() const {
  static const Fields fields = {
      text("locationName", &SrvAddressData::locationName),
      text("locationAddress", &SrvAddressData::locationAddress),
  };
  return fields;
}
