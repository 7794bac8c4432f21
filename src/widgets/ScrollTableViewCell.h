#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/scrollTableCellDelegate.h"

// The headline row of the tips and news lists: a horizontally paging strip
// with one full-width picture per item, its title over a shade, and a row
// of page dots that lie over the strip. Items are tip or news records.
class ScrollTableViewCell : public ui::TableViewCell, public ui::ScrollViewDelegate {
  struct Passkey {};

 public:
  // The strip's height for a width: W × 33/64.
  static constexpr double kHeightRatio = 0.515625;

  // Where everything goes for a list of items at a width; the row height
  // the table asks for and the frames the cell lays out both come from it.
  struct Frames {
    struct Page {
      graphics::Rect picture, shade, title;
    };
    graphics::Rect strip;
    std::vector<Page> pages;
    std::vector<graphics::Rect> dots;  // none for fewer than two items
    double height = 0;
  };
  static Frames framesFor(const std::vector<std::shared_ptr<SrvData>>& items, double width);
  static double heightFor(const std::vector<std::shared_ptr<SrvData>>& items, double width) {
    return framesFor(items, width).height;
  }

  // The cell is its strip's delegate, so it is made shared from the start.
  static std::shared_ptr<ScrollTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                            std::string reuseIdentifier);
  ScrollTableViewCell(Passkey, ui::TableViewCellStyle style, std::string reuseIdentifier);

  // Rebuilds pages and dots; an empty list keeps what shows.
  void refreshViewWithData(const std::vector<std::shared_ptr<SrvData>>& data);
  // The lists keep their headline items as their own record type.
  template <class Record>
    requires std::derived_from<Record, SrvData>
  void refreshViewWithData(const std::vector<std::shared_ptr<Record>>& data) {
    refreshViewWithData(std::vector<std::shared_ptr<SrvData>>(data.begin(), data.end()));
  }

  std::shared_ptr<scrollTableCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<scrollTableCellDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
  const std::vector<std::shared_ptr<SrvData>>& data() const { return data_; }
  const std::vector<std::shared_ptr<ui::Button>>& btnsArr() const { return btnsArr_; }

  void clickImg(ui::GestureRecognizer& recognizer);
  void click(ui::Control& dot);

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void layoutSubviews() override;

 private:
  static double stripWidth();
  // A missing item shows as a blank page.
  void addPage(const SrvData* item, int index, const Frames::Page& frames, double width);
  void addDot(int index, const graphics::Rect& frame);
  // The page under the strip's offset, cut towards zero.
  int shownPage() const;
  // Only the dot of this page is white.
  void lightDot(int page);

  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::vector<std::shared_ptr<SrvData>> data_;
  std::vector<std::shared_ptr<ui::Button>> btnsArr_;
  // Picture, shade and title of each page, in page order.
  std::vector<std::shared_ptr<ui::View>> pageViews_;
  std::weak_ptr<scrollTableCellDelegate> delegate_;
};
