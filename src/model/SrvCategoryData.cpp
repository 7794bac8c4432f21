/*
 * Declares the three JSON text keys a category reads: categoryName, categoryId and categoryCityId.
 */
#include "model/SrvCategoryData.h"

const SrvData::Fields& SrvCategoryData::ownFields() const {
  static const Fields fields = {
      text("categoryName", &SrvCategoryData::categoryName),
      text("categoryId", &SrvCategoryData::categoryId),
      text("categoryCityId", &SrvCategoryData::categoryCityId),
  };
  return fields;
}
