#pragma once
#include <memory>
#include <string>

#include "reading/DetailPagerScreen.h"

class SrvNewsData;

// What every opener hands the article and the gallery screens alike: the
// news record to show and, from the news list, its summary for sharing.
// Both run on the one detail driver.
class NewsItemViewController : public DetailPagerScreen {
 public:
  // Set before the push; the record needs at least its m_id.
  const std::shared_ptr<SrvNewsData>& data() const { return data_; }
  void setData(std::shared_ptr<SrvNewsData> data) { data_ = std::move(data); }
  const std::string& summary() const { return summary_; }
  void setSummary(std::string summary) { summary_ = std::move(summary); }

 protected:
  std::shared_ptr<SrvNewsData> data_;
  std::string summary_;
};
