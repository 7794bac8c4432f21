#pragma once
#include <memory>

#include "platform/ui/View.h"
#include "platform/web/Page.h"

namespace web {

// The drawn page inside a web view's scroll view, at the page's scale: the
// drawing of the page's last layout, which stays while the next is made.
class PageView : public ui::View {
 public:
  using ui::View::View;

  Page* page() const { return page_.get(); }
  void setPage(std::shared_ptr<Page> page);
  double scale() const { return scale_; }
  void setScale(double scale);

  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  std::shared_ptr<Page> page_;
  double scale_ = 1;
};

}  // namespace web
