/*
 * Shows the settings in a grouped table that does not scroll, with this view as the table's data
 * source and delegate. Titles come from two fixed arrays, and each icon is named from its row's
 * section and row. Only the cache row shows a right-hand text, which is the combined size of the
 * image and media caches. A tap is deselected and then handed to CellTapBlock, so the owner
 * decides what each row does.
 */
#include "mine/SettingView.h"

#include <array>
#include <cstdio>

#include "mine/MineTableViewCell.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TableView.h"
#include "publish/MediaCache.h"

namespace {

constexpr const char* kCellIdentifier = "mineCell";
// The owner's tap handler goes by this order: section 0 row 1 is cache clearing.
constexpr std::array<const char*, 2> kFirstSection{"字体大小", "清除缓存"};
constexpr std::array<const char*, 3> kSecondSection{"评分", "反馈", "关于我们"};

bool isCacheRow(const ui::IndexPath& indexPath) { return indexPath.section == 0 && indexPath.row == 1; }

}  // namespace

SettingView::SettingView(const graphics::Rect& frame) : ui::View(frame) {}

// createTableView calls shared_from_this, which needs an existing shared owner, so it can run only
// after make_shared.
std::shared_ptr<SettingView> SettingView::initWithFrame(const graphics::Rect& frame) {
  auto view = std::make_shared<SettingView>(frame);
  view->createTableView();
  return view;
}

void SettingView::createTableView() {
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, 0, frame().width(), frame().height()},
                                               ui::TableViewStyle::Grouped);
  tableView_->setScrollEnabled(false);
  auto self = std::static_pointer_cast<SettingView>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  addSubview(tableView_);
}

std::string SettingView::cacheSizeText() {
  // Adds both caches' sizes in bytes and divides twice by 1024: 5,242,880 bytes prints as "5.00M".
  const double megabytes = static_cast<double>(ui::ImageLoader::shared().diskSize() + mediaCacheSize()) / 1024 / 1024;
  char text[32];
  std::snprintf(text, sizeof text, "%.2fM", megabytes);
  return text;
}

int SettingView::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int SettingView::numberOfRowsInSection(ui::TableView&, int section) {
  // Any section other than 0 gets the second section's three rows.
  return static_cast<int>(section == 0 ? kFirstSection.size() : kSecondSection.size());
}

std::shared_ptr<ui::TableViewCell> SettingView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<MineTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<MineTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const auto row = static_cast<std::size_t>(indexPath.row);
  const char* title = "";
  // A row past either array keeps the empty title instead of reading out of bounds.
  if (indexPath.section == 0 && row < kFirstSection.size()) title = kFirstSection[row];
  if (indexPath.section == 1 && row < kSecondSection.size()) title = kSecondSection[row];
  // The icon name joins section and row, so "关于我们" asks for "setting12".
  cell->fill({.title = title,
              .iconName = "setting" + std::to_string(indexPath.section) + std::to_string(indexPath.row),
              .rightText = isCacheRow(indexPath) ? cacheSizeText() : ""});
  return cell;
}

double SettingView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return MineTableViewCell::kHeight; }

// The second group gets a 9-point gap above it; the first gets none.
double SettingView::heightForHeaderInSection(ui::TableView&, int section) { return section == 1 ? 9 : 0; }

void SettingView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (CellTapBlock) CellTapBlock(indexPath);
}
