#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"

// The place a comment was written at; m_id stays empty.
class SrvAddressData : public SrvData {
 public:
  std::string locationName;
  std::string locationAddress;

 protected:
  const Fields& ownFields() const override;
};
