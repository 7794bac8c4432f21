#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"

// The author of a comment; m_id stays empty.
class SrvUserInformationData : public SrvData {
 public:
  std::string nickName;
  std::string headUrl;
  std::string icon;

 protected:
  const Fields& ownFields() const override;
};
