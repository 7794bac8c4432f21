#pragma once
#include <memory>

#include "platform/ui/View.h"
#include "platform/web/Page.h"
#include "platform/web/PageTiles.h"

namespace web {

// The drawn page inside a web view's scroll view, at the page's scale: the
// drawing of the page's last layout, which stays while the next is made,
// painted into tiles kept from frame to frame (PageTiles). A page heavier
// than a frame's work in the part shown is painted on in the frames after,
// which it asks for a row of tiles at a time.
class PageView : public ui::View {
 public:
  using ui::View::View;

  Page* page() const { return page_.get(); }
  void setPage(std::shared_ptr<Page> page);
  double scale() const { return scale_; }
  void setScale(double scale);
  // The part of the view the reader sees (its bounds): what must be
  // painted whole, and what the tiles kept are near.
  void setShownPart(const graphics::Rect& shown);
  // Shown in place of a picture not there, in what is drawn from now on.
  void setPicturePlaceholder(graphics::Image placeholder);

  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;
  bool drawsInPart() const override;

 private:
  std::shared_ptr<Page> page_;
  double scale_ = 1;
  graphics::Image placeholder_;
  graphics::Rect shown_{-1e9, -1e9, 2e9, 2e9};
  // Painted as the view is drawn.
  mutable PageTiles tiles_;
};

}  // namespace web
