#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"

// A newsroom follow-up of a tip; m_id stays empty.
class SrvDiscloseFollowData : public SrvData {
 public:
  std::string adminName;
  std::string createTime;
  std::string content;

 protected:
  const Fields& ownFields() const override;
};
