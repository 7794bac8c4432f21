/*
 * Builds the full-screen tip-line list. The constructor copies each kTipHotlines entry into two
 * parallel vectors of names and numbers. initWithFrame then adds a white panel below the status
 * bar, holding a title bar, a close button and a table. The view is the table's own data source
 * and delegate, with one reused DisCloseByPhoneTableViewCell per hotline. Closing asks the weakly
 * held disclosePhoneDelegate to dismiss the view, and selecting a row dials nothing, since only
 * each row's button calls.
 */
#include "tips/DisCloseByPhoneView.h"

#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tips/DisCloseByPhoneTableViewCell.h"
#include "tips/TipHotlines.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

// Height of the blue bar and its title; the table starts right below it.
constexpr double kTitleBarHeight = 40;

}  // namespace

DisCloseByPhoneView::DisCloseByPhoneView(const graphics::Rect& frame) : ui::View(frame) {
  setBackgroundColor(getColor("34adfe"));
  // Names and numbers are pushed in the same step, so index i of both vectors is the same hotline.
  for (const auto& line : kTipHotlines) {
    origanizationNames_.emplace_back(line.name);
    origanizationPhones_.emplace_back(line.number);
  }
}

std::shared_ptr<DisCloseByPhoneView> DisCloseByPhoneView::initWithFrame(const graphics::Rect& frame) {
  auto view = std::make_shared<DisCloseByPhoneView>(frame);
  // createCenterView uses shared_from_this and weak_from_this, which only find an owner once
  // make_shared has returned, so it cannot run inside the constructor.
  view->createCenterView();
  return view;
}

void DisCloseByPhoneView::createCenterView() {
  const double width = screenWidth();
  const double height = screenHeight();
  auto panel = std::make_shared<ui::View>(graphics::Rect{0, ui::kStatusBarHeight, width, height - ui::kStatusBarHeight});
  panel->setBackgroundColor(graphics::Color::white());
  addSubview(panel);

  auto bar = std::make_shared<ui::View>(graphics::Rect{0, 0, width, kTitleBarHeight});
  bar->setBackgroundColor(getColor("34adfe"));
  panel->addSubview(bar);

  auto title = std::make_shared<ui::Label>(graphics::Rect{0, 0, width, kTitleBarHeight});
  title->setBackgroundColor(graphics::Color::clear());
  title->setFont(graphics::Font::systemFont(20));
  title->setTextAlignment(graphics::TextAlignment::Center);
  title->setTextColor(graphics::Color::white());
  title->setText("电话报料");
  panel->addSubview(title);

  closeButton_ = std::make_shared<ui::Button>(graphics::Rect{width - 60, 7, 40, 25});
  closeButton_->setTitle("关闭", ui::ControlState::Normal);
  closeButton_->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  closeButton_->titleLabel()->setFont(graphics::Font::systemFont(14));
  closeButton_->setBackgroundColor(graphics::Color::clear());
  closeButton_->layer().setBorderColor(graphics::Color::white());
  closeButton_->layer().setBorderWidth(1);
  closeButton_->layer().setCornerRadius(5);
  // The button lives in this view's own tree, so a strong capture would let the view keep itself
  // alive through its subview.
  std::weak_ptr<ui::View> weak = weak_from_this();
  closeButton_->addTarget(
      [weak](ui::Control&) {
        if (auto self = std::static_pointer_cast<DisCloseByPhoneView>(weak.lock())) self->close();
      },
      ui::ControlEvent::TouchUpInside);
  panel->addSubview(closeButton_);

  tableView_ = std::make_shared<ui::TableView>(
      graphics::Rect{0, kTitleBarHeight, width, height - ui::kStatusBarHeight - kTitleBarHeight});
  auto self = std::static_pointer_cast<DisCloseByPhoneView>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  // No separators after the last line.
  tableView_->setTableFooterView(std::make_shared<ui::View>());
  panel->addSubview(tableView_);
}

void DisCloseByPhoneView::close() {
  if (auto delegate = delegate_.lock()) delegate->dismissView();
}

// Counted from kTipHotlines, the same table the constructor copied, so the count matches both
// vectors.
int DisCloseByPhoneView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(kTipHotlines.size()); }

std::shared_ptr<ui::TableViewCell> DisCloseByPhoneView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<DisCloseByPhoneTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<DisCloseByPhoneTableViewCell>(kCellIdentifier);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The bound check stops a row past the copied lists from reading out of range; such a row keeps
  // whatever texts it had.
  if (row < origanizationNames_.size()) cell->refreshViewWithData(origanizationNames_[row], origanizationPhones_[row]);
  return cell;
}

double DisCloseByPhoneView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }
double DisCloseByPhoneView::heightForHeaderInSection(ui::TableView&, int) { return 0; }
double DisCloseByPhoneView::heightForFooterInSection(ui::TableView&, int) { return 0; }

void DisCloseByPhoneView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Only clears the highlight, animated.
  tableView.deselectRowAtIndexPath(indexPath, true);
}
