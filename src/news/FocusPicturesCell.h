#pragma once
#include <memory>
#include <vector>

#include "news/FocusPictureView.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/TableViewCell.h"

class SrvNewsData;

// What the headline rows of two and of three pictures share: pictures side
// by side, each showing one record (or hidden without one), a tap on a
// picture handing its record on, and the hairline under the row.
class FocusPicturesCell : public ui::TableViewCell {
 public:
  const std::shared_ptr<FocusPictureView>& picture(std::size_t i) const { return pictures_.at(i); }
  const std::shared_ptr<SrvNewsData>& record(std::size_t i) const { return records_.at(i); }

 protected:
  FocusPicturesCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::size_t count);

  // The pictures at their frames with their records, in order.
  void fill(std::vector<std::shared_ptr<SrvNewsData>> records, const std::vector<graphics::Rect>& frames,
            const graphics::Rect& separator);
  // A tap on picture i: its record, when it has one, goes to the owner.
  void clickPicture(std::size_t i);
  virtual void send(const std::shared_ptr<SrvNewsData>& record) = 0;

 private:
  std::vector<std::shared_ptr<FocusPictureView>> pictures_;
  std::vector<std::shared_ptr<SrvNewsData>> records_;
  std::shared_ptr<ui::View> separator_;
};
