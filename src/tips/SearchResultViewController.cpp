/*
 * Shows the tips the portal finds for a keyword and runs the next search from the bar in the
 * table's header. getData captures the page and URL, then hands PagedList a send function. The
 * answer comes back through apply on a weak pointer, and apply checks its ticket with paged_
 * before touching data_. The table shows data_ plus one footer row from PagedList. The callback
 * paged_ was built with runs loadMore, which advances page_ and asks again. A new search resets
 * page_, data_, counted_ and paged_ before asking for page 1.
 */
#include "tips/SearchResultViewController.h"

#include <string>

#include "api/LSNetManager.h"
#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/SearchAnswer.h"
#include "tips/SearchResultsTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/SafeArray.h"
#include "widgets/ScreenSize.h"

namespace {

// The section header's height, used by both the height query and the header view; its labels sit
// at y 10, 14 high.
constexpr double kHeaderHeight = 30;
// Seconds, passed to ui::View::animate by settleTable.
constexpr double kEditingAnimation = 1.0;

// The keyword travels as one path piece: what the reader typed, "/", "?",
// "%" and "#" included, reaches the portal as the keyword.
std::string searchUrl(int page, const std::string& keyWord) {
  // For example, page 2 of "cat" asks ApiBaseUrl() +
  // "search/GetList_withimglink/pageno/2/num/20/title/cat".
  return MemFacade::ApiBaseUrl() + "search/GetList_withimglink/pageno/" + std::to_string(page) + "/num/" +
         std::to_string(SearchAnswer::kPageSize) + "/title/" + foundation::escapeUrlComponent(keyWord);
}

// One label of the section header; the colour is a hex text read by getColor.
std::shared_ptr<ui::Label> headerLabel(const graphics::Rect& frame, const graphics::Font& font, const char* color,
                                       std::string text) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(font);
  label->setTextColor(getColor(color));
  label->setText(std::move(text));
  return label;
}

}  // namespace

// The table must exist before getData, since apply reloads tableView_ when the answer comes.
void SearchResultViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  page_ = 1;
  setTitleText(keyWord_);
  createTableView();
  getData();
}

void SearchResultViewController::createTableView() {
  const double width = screenWidth();
  // Full screen height minus the top bars; settleTable animates back to this same frame.
  tableView_ = std::make_shared<ui::TableView>(graphics::Rect{0, 0, width, screenHeight() - ui::kTopBarsHeight});
  // shared_from_this needs the controller to be held by a shared_ptr by now; the same object
  // serves as data source, table delegate and search bar delegate.
  auto self = std::static_pointer_cast<SearchResultViewController>(shared_from_this());
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

  mySearchBar_ = std::make_shared<ui::SearchBar>();
  mySearchBar_->setPlaceholder("搜索报料");
  mySearchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
  mySearchBar_->setAutocapitalizationType(ui::AutocapitalizationType::None);
  // Full width; the height is whatever the bar reports as fitting.
  mySearchBar_->setFrame({{0, 0}, mySearchBar_->sizeThatFits({width, 0})});
  auto background = std::make_shared<ui::View>(graphics::Rect{0, 0, width, 44});
  background->setBackgroundColor(getColor("f0f0f0"));
  // A grey 44-high backing view placed at subview index 1 of the bar, under the subviews that come
  // after it.
  mySearchBar_->insertSubviewAtIndex(background, 1);
  // As the table header, the bar scrolls away with the hits.
  tableView_->setTableHeaderView(mySearchBar_);
  view()->addSubview(tableView_);
}

void SearchResultViewController::getData() {
  // Weak, so a request still out does not keep a popped controller alive; its answer is then
  // dropped.
  std::weak_ptr<SearchResultViewController> weak =
      std::static_pointer_cast<SearchResultViewController>(shared_from_this());
  // page and url are fixed now, so a later change of page_ or keyWord_ does not alter this
  // request; PagedList supplies the ticket when it sends.
  PagedList::Send send = [weak, page = page_, url = searchUrl(page_, keyWord_)](PagedList::Ticket ticket) {
    LSNetManager::shareInstance().requestGetWithUrl(
        url, [weak, page, ticket](bool success, std::optional<foundation::Json> json) {
          if (auto self = weak.lock()) self->apply(ticket, page, success, json);
        });
  };
  // Page 1 overtakes any answer still out; later pages queue as next pages.
  if (page_ == 1) {
    paged_.askFirstPage(std::move(send));
  } else {
    paged_.askNextPage(std::move(send));
  }
}

// Runs from the callback paged_ was built with; page_ moves on before the ask.
void SearchResultViewController::loadMore() {
  ++page_;
  getData();
}

void SearchResultViewController::apply(PagedList::Ticket ticket, int page, bool succeeded,
                                       const std::optional<foundation::Json>& json) {
  if (!succeeded) foundation::log("search failed");
  // A transport failure and an answer that read rejects (not an object, or a ret_code other than
  // 0) both become no answer.
  const std::optional<SearchAnswer> answer = succeeded ? SearchAnswer::read(json) : std::nullopt;
  // An answer that a newer search overtook is dropped whole.
  if (!paged_.answered(ticket, answer.has_value())) return;
  if (!answer) {
    // A failed search shows its failure, never the hits of the keyword
    // before nor a count it was not told.
    if (page == 1) {
      data_.clear();
      // A failed later page keeps the rows already shown and their count.
      counted_ = false;
    }
    tableView_->reloadData();
    return;
  }
  // Each page's answer refreshes the total.
  count_ = answer->count;
  counted_ = true;
  if (page == 1) data_.clear();
  data_.insert(data_.end(), answer->hits.begin(), answer->hits.end());
  // Only a full page of 20 means more may follow: 20 hits ask again, 13 end the list. With exactly
  // 40 hits, page 3 comes back empty and ends it.
  paged_.setIsHaveMore(answer->hits.size() == SearchAnswer::kPageSize);
  tableView_->reloadData();
}

int SearchResultViewController::numberOfRowsInSection(ui::TableView&, int) {
  // With no hits there is a row only when PagedList wants its footer; otherwise the footer row
  // follows the hits, so 20 hits give 21 rows.
  if (data_.empty()) return paged_.footerNeeded() ? 1 : 0;
  return static_cast<int>(data_.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> SearchResultViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
  // The row after the last hit finds no hit and becomes PagedList's footer cell.
  auto hit = safeObjectAtIndex(data_, indexPath.row);
  if (!hit) return paged_.footerCell(tableView);
  auto cell =
      std::dynamic_pointer_cast<SearchResultsTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kHitCellIdentifier));
  // No reusable cell: a new one is made under the same identifier.
  if (!cell) cell = std::make_shared<SearchResultsTableViewCell>(kHitCellIdentifier);
  cell->refreshViewWithData(hit, keyWord_);
  return cell;
}

double SearchResultViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto hit = safeObjectAtIndex(data_, indexPath.row);
  if (!hit) return paged_.footerHeight();
  // The height comes from the same layout the cell uses to place its parts, so the two agree.
  return SearchResultsTableViewCell::layoutWithData(*hit, screenWidth()).height;
}

double SearchResultViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> SearchResultViewController::viewForHeaderInSection(ui::TableView&, int) {
  const double width = screenWidth();
  auto header = std::make_shared<ui::View>(graphics::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(getColor("e3e3e3"));
  // Fixed name on the left; the hit count goes on the right half.
  header->addSubview(headerLabel({10, 10, width / 2, 14}, graphics::Font::boldSystemFont(14), "141414", "岚汐报事"));
  auto count = headerLabel({width / 2, 10, width / 2 - 10, 14}, graphics::Font::systemFont(13), "838383",
                           counted_ ? std::to_string(count_) + "个结果" : std::string());
  count->setTextAlignment(graphics::TextAlignment::Right);
  header->addSubview(count);
  return header;
}

void SearchResultViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto hit = safeObjectAtIndex(data_, indexPath.row);
  if (!hit) return;
  // The title greys at once, when the table hands back the visible cell.
  if (auto cell = std::dynamic_pointer_cast<SearchResultsTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
    cell->titleLab->setTextColor(getColor("666666"));
  // Opens the tip's detail in its search mode, only when there is a navigation stack to push onto.
  if (auto stack = navigationController()) stack->pushViewController(openTip(hit, TipSource::Search), true);
}

// A drag at the list's end is the reader's ask again for a page that failed.
void SearchResultViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  // PagedList keeps the state of the drag between these two calls.
  paged_.scrollViewWillBeginDragging(scrollView);
}

void SearchResultViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  paged_.scrollViewDidEndDragging(scrollView);
}

void SearchResultViewController::settleTable() {
  auto table = tableView_;
  // Animates back to the full frame set in createTableView.
  ui::View::animate(kEditingAnimation, [table] {
    table->setFrame({0, 0, screenWidth(), screenHeight() - ui::kTopBarsHeight});
  });
}

// Returning true lets editing begin.
bool SearchResultViewController::searchBarShouldBeginEditing(ui::SearchBar&) {
  settleTable();
  return true;
}

void SearchResultViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true);
  searchBar.setCancelButtonTitle("取消");
}

bool SearchResultViewController::searchBarShouldEndEditing(ui::SearchBar& searchBar) {
  settleTable();
  // Hides the cancel button that searchBarTextDidBeginEditing showed.
  searchBar.setShowsCancelButton(false, true);
  return true;
}

void SearchResultViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  searchBar.resignFirstResponder();
  // Empty text only dismisses the keyboard; the current hits stay.
  if (searchBar.text().empty()) return;
  searchBar.setShowsCancelButton(false, true);
  keyWord_ = searchBar.text();
  setTitleText(keyWord_);
  page_ = 1;
  // Nothing of the keyword before stays to be read or tapped while the new
  // one is out.
  data_.clear();
  counted_ = false;
  // PagedList starts clean before getData makes its first-page ask.
  paged_.startOver();
  getData();
  // Reloads at once so the emptied list shows while the request is out.
  tableView_->reloadData();
  // The bar is emptied; the keyword stays in the title.
  searchBar.setText("");
}

// Cancelling only dismisses the keyboard; keyword and hits are unchanged.
void SearchResultViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) { searchBar.resignFirstResponder(); }
