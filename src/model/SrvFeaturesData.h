#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"
#include "model/SrvNewsData.h"

// A section of a special topic or of the focus list, holding its news items.
// m_id is the section id.
class SrvFeaturesData : public SrvData {
 public:
  std::string column_name;
  std::vector<std::shared_ptr<SrvNewsData>> list;
  std::string style;

 protected:
  const Fields& ownFields() const override;
};
