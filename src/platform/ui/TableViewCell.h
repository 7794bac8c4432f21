#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class Button;
class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// One row of a table: a content view that screens fill, and in the
// default styles a picture, a text and a detail text placed by the style;
// an accessory mark on the right; a selection fill; and, after a swipe to
// the left, a delete button. A table reuses it for other rows under its
// reuse identifier.
class TableViewCell : public View {
 public:
  static constexpr double kAccessoryWidth = 30;
  static constexpr double kDeleteButtonWidth = 80;
  static constexpr double kSeparatorHeight = 0.5;

  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  TableViewCellStyle style() const { return style_; }
  // Where screens add their parts; it moves aside for the delete button.
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
  // None in the default style.
  const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  TableViewCellAccessoryType accessoryType() const { return accessory_; }
  void setAccessoryType(TableViewCellAccessoryType type);
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted, bool animated = false);

  // Before the table hands the cell out again: no selection, highlight or
  // delete button is left from the row it showed.
  virtual void prepareForReuse();

  bool isShowingDeleteConfirmation() const { return deleteButton_ != nullptr; }
  const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }

  void layoutSubviews() override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  friend class TableView;
  void setSeparator(bool shown, graphics::Color color, double insetLeft);
  void showDeleteConfirmation(const std::string& title, std::function<void()> onTap);
  void hideDeleteConfirmation();

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<View> separator_;
  std::shared_ptr<Button> deleteButton_;
  double separatorInset_ = 15;
  TableViewCellAccessoryType accessory_ = TableViewCellAccessoryType::None;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace ui
