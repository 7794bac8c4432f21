#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"

// One of the reader's own comments as a pair of ids; m_id stays empty.
class SrvMessageData : public SrvData {
 public:
  std::string targetId;
  std::string commentId;

 protected:
  const Fields& ownFields() const override;
};
