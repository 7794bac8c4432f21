/*
 * Field table of a topic section; each object in its list becomes a news record.
 */
#include "model/SrvFeaturesData.h"

const SrvData::Fields& SrvFeaturesData::ownFields() const {
  static const Fields fields = {
      text("column_name", &SrvFeaturesData::column_name),
      records("list", &SrvFeaturesData::list),
      text("style", &SrvFeaturesData::style),
  };
  return fields;
}
