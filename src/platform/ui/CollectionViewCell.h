#pragma once
#include <string>

#include "platform/ui/View.h"

namespace ui {

// One item of a collection view: a content view that screens fill,
// reused for other items under its reuse identifier.
class CollectionViewCell : public View {
 public:
  explicit CollectionViewCell(const graphics::Rect& frame = {});

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  // Before the collection view hands the cell out again.
  virtual void prepareForReuse();

  void layoutSubviews() override;

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
};

}  // namespace ui
