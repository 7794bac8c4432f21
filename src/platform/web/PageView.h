#pragma once
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/web/Page.h"

namespace web {

// The drawn page inside a web view's scroll view, at the page's scale.
// While its page is laid out off the main loop it is frozen: it draws a
// picture of what showed of the page and reads nothing of the page.
class PageView : public ui::View {
 public:
  using ui::View::View;

  Page* page() const { return page_.get(); }
  const std::shared_ptr<Page>& sharedPage() const { return page_; }
  // A new page is never frozen.
  void setPage(std::shared_ptr<Page> page);
  double scale() const { return scale_; }
  void setScale(double scale);

  // Keeps a picture of the page where it shows (the rect, in this view's
  // points) and draws it in the page's place until thawed.
  void freeze(const graphics::Rect& shown);
  void thaw();
  bool isFrozen() const { return frozen_; }

  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  void drawPage(graphics::Canvas& canvas, const graphics::Rect& rect) const;

  std::shared_ptr<Page> page_;
  double scale_ = 1;
  bool frozen_ = false;
  graphics::Image snapshot_;
  graphics::Rect snapshotRect_;
};

}  // namespace web
