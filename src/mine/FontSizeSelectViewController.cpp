/*
 * Lists the four sizes of kChoices, each drawn in its own text size, and ticks the one equal to
 * the size read from UserDataCache when the screen loads. A tap stores the tapped row's size as a
 * decimal string and pops back. Rows index data_ and kChoices alike, so both must keep the same
 * order.
 */
#include "mine/FontSizeSelectViewController.h"

#include <array>

#include "platform/ui/BarGeometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "store/UserDataCache.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr const char* kCellIdentifier = "shoppingcell";
constexpr double kRowHeight = 50;

// Per row: its size in points, which is also the value stored, and the
// size its own text is drawn in.
struct Choice {
  const char* text;
  int size;
  double textSize;
};
// Each row's text is drawn two points below the size it stores: the third row stores 24 and shows
// at 22.
constexpr std::array<Choice, 4> kChoices{
    {{"小号字体", 20, 18}, {"中号字体", 22, 20}, {"大号字体", 24, 22}, {"特大号字体", 26, 24}}};

}  // namespace

void FontSizeSelectViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Read before the table is built, so the first drawing already ticks the right row.
  fontSize = UserDataCache::sharedInstance().fontSize();
  for (const auto& choice : kChoices) data_.emplace_back(choice.text);
  setTitle("请选择字号");
  setTitleText("请选择字号");
  createTableView();
}

void FontSizeSelectViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
}

void FontSizeSelectViewController::createTableView() {
  // Fills the screen's width and the height left below the top bars.
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight});
  tableView_->setBackgroundColor(graphics::Color::white());
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  auto self = std::static_pointer_cast<FontSizeSelectViewController>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  setExtraCellLineHidden(*tableView_);
  view()->addSubview(tableView_);
}

void FontSizeSelectViewController::setExtraCellLineHidden(ui::TableView& tableView) {
  auto footer = std::make_shared<ui::View>();
  footer->setBackgroundColor(graphics::Color::clear());
  tableView.setTableFooterView(footer);
}

int FontSizeSelectViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(data_.size()); }

std::shared_ptr<ui::TableViewCell> FontSizeSelectViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A row beyond the four choices is returned untouched.
  if (row >= kChoices.size()) return cell;
  cell->textLabel()->setText(data_[row]);
  cell->textLabel()->setFont(graphics::Font::systemFont(kChoices[row].textSize));
  // Only an exact match ticks: a stored 21 marks no row.
  cell->setAccessoryType(fontSize == kChoices[row].size ? ui::TableViewCellAccessoryType::Checkmark
                                                        : ui::TableViewCellAccessoryType::None);
  return cell;
}

double FontSizeSelectViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void FontSizeSelectViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Row 0 stores "20"; a row past the table falls back to the default size.
  const int size = row < kChoices.size() ? kChoices[row].size : UserDataCache::kDefaultFontSize;
  UserDataCache::sharedInstance().setDiscloseFontSizeStr(std::to_string(size));
  // fontSize is left as it was, since the screen closes.
  if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
}
