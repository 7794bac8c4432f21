#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"

// A news category; declared for completeness, no answer fills it.
class SrvCategoryData : public SrvData {
 public:
  std::string categoryName;
  std::string categoryId;
  std::string categoryCityId;

 protected:
  const Fields& ownFields() const override;
};
