/*
 * Builds the choice popup in two stages. The factory first makes the view inside a shared_ptr, and
 * only then adds the half-black backdrop and the centred table. That order matters because wiring
 * the table's delegate and data source uses shared_from_this. The popup then serves the table's
 * rows from titleArray_. It closes when a row is chosen or when a touch lands beside the table,
 * and tells its delegate which happened.
 */
#include "widgets/MyAlertView.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "widgets/SafeArray.h"

std::shared_ptr<MyAlertView> MyAlertView::initWithButtonTitles(std::vector<std::string> titles) {
  auto popup = std::make_shared<MyAlertView>(Key{}, std::move(titles));
  popup->initBackgroundView();
  popup->initMainView();
  return popup;
}

MyAlertView::MyAlertView(Key, std::vector<std::string> titles)
    : ui::View(ui::Screen::main().bounds()), titleArray_(std::move(titles)) {}

void MyAlertView::initBackgroundView() {
  backgroundView_ = std::make_shared<ui::View>(bounds());
  backgroundView_->setBackgroundColor(graphics::Color::black());
  backgroundView_->setAlpha(0.5);
  // Index 0 keeps the backdrop beneath the table, which goes in at index 1.
  insertSubviewAtIndex(backgroundView_, 0);
}

void MyAlertView::initMainView() {
  // As tall as its rows (up to the screen), so every choice can be seen.
  const graphics::Rect screen = ui::Screen::main().bounds();
  // The table's height is the default row height times the row count, capped at the screen height.
  // It is then centred; for example, x = (375 − 200) / 2 = 87.5 on a 375-wide screen.
  const double height = std::min(ui::TableView::kDefaultRowHeight * rowCount(), screen.height());
  table_ = std::make_shared<ui::TableView>(
      graphics::Rect{(screen.width() - kTableWidth) / 2, (screen.height() - height) / 2, kTableWidth, height});
  table_->setBackgroundColor(graphics::Color::white());
  table_->setBounces(false);
  auto self = std::static_pointer_cast<MyAlertView>(shared_from_this());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  insertSubviewAtIndex(table_, 1);
}

void MyAlertView::show() {
  if (auto window = ui::Application::shared().keyWindow()) window->addSubview(shared_from_this());
}

// Never less than one, so an empty title list still gives the table one row.
int MyAlertView::rowCount() const { return std::max(1, static_cast<int>(titleArray_.size())); }

int MyAlertView::numberOfRowsInSection(ui::TableView&, int) { return rowCount(); }

std::shared_ptr<ui::TableViewCell> MyAlertView::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto cell = std::make_shared<ui::TableViewCell>();
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
  cell->textLabel()->setFont(graphics::Font::systemFont(16));
  cell->textLabel()->setTextColor(graphics::Color::black());
  if (auto title = safeObjectAtIndex(titleArray_, static_cast<std::size_t>(indexPath.row)))
    cell->textLabel()->setText(*title);
  return cell;
}

void MyAlertView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Keeps the popup alive through removeFromSuperview, whose superview may hold its last
  // reference. The delegate hears the chosen row before the popup is removed.
  auto self = shared_from_this();
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (delegate_) delegate_->myAlertView(*this, indexPath.row);
  removeFromSuperview();
}

void MyAlertView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
  // Touches in the list come up the responder chain too; only those beside it cancel.
  const bool beside = std::none_of(touches.begin(), touches.end(), [&](auto& touch) {
    return touch->view() && table_ && touch->view()->isDescendantOfView(table_.get());
  });
  // The popup stays open if any touch falls inside the table; it closes only when every touch
  // lands beside the table.
  if (!beside) return;
  auto self = shared_from_this();
  // The popup is taken off screen before the cancel is reported, and self holds it alive for that
  // call.
  removeFromSuperview();
  if (delegate_) delegate_->myAlertViewCancel(*this);
}
