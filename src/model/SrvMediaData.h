#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"

// One picture of a photo-gallery article with its caption; m_id stays empty.
class SrvMediaData : public SrvData {
 public:
  std::string introduceString;
  std::string imgUrl;

 protected:
  const Fields& ownFields() const override;
};
