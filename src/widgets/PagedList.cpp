#include "widgets/PagedList.h"

#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "widgets/ColorExtend.h"

PagedList::PagedList(FooterHeights heights, std::function<void()> loadMore)
    : heights_(heights), loadMore_(std::move(loadMore)) {}

void PagedList::setIsHaveMore(bool haveMore) { haveMore_ = haveMore; }

PagedList::Ticket PagedList::askFirstPage(Send send) {
  pending_.clear();
  return ask(true, std::move(send));
}

PagedList::Ticket PagedList::askNextPage(Send send) { return ask(false, std::move(send)); }

PagedList::Ticket PagedList::ask(bool firstPage, Send send) {
  const Ticket ticket = nextTicket_++;
  retry_.reset();
  reloading_ = true;
  pending_[ticket] = Request{firstPage, send};
  refreshFooter();
  if (send) send(ticket);
  return ticket;
}

bool PagedList::answered(Ticket ticket, bool succeeded) {
  const auto found = pending_.find(ticket);
  if (found == pending_.end()) return false;
  Request request = std::move(found->second);
  pending_.erase(found);
  reloading_ = false;
  if (succeeded && request.firstPage) firstPageShown_ = true;
  // A failed first page leaves the list as it was; the reader pulls again,
  // or drags where the list has no pull.
  if (!succeeded && (!request.firstPage || retriesFirstPage_)) retry_ = std::move(request);
  refreshFooter();
  return true;
}

const char* PagedList::footerText() const {
  if (hasFailed()) return kFailedText;
  return haveMore_ ? kLoadingText : kEndText;
}

std::shared_ptr<ui::TableViewCell> PagedList::footerCell(ui::TableView& table) {
  const bool offering = haveMore_ || hasFailed();
  const std::string identifier = offering ? "lastCell" : "loadedCell";
  auto cell = table.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
    cell->textLabel()->setFont(graphics::Font::systemFont(17));
    cell->textLabel()->setTextColor(getColor("999999"));
    if (!offering) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  footer_ = cell;
  // Once per appearance: the wait it starts holds further drawings back,
  // and a failed page waits for the reader's drag instead.
  if (haveMore_ && !reloading_ && !hasFailed()) {
    reloading_ = true;
    if (loadMore_) loadMore_();
  }
  cell->textLabel()->setText(footerText());
  cell->textLabel()->setTextAlignment(graphics::TextAlignment::Center);
  return cell;
}

void PagedList::refreshFooter() {
  auto cell = footer_.lock();
  if (cell && cell->reuseIdentifier() == "lastCell") cell->textLabel()->setText(footerText());
}

void PagedList::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  if (auto header = header_.lock()) header->kelpRefreshScrollViewWillBeginScroll(scrollView);
  if (!retry_ || reloading_) return;
  Request again = *retry_;
  if (again.firstPage) {
    askFirstPage(std::move(again.send));
  } else {
    askNextPage(std::move(again.send));
  }
}

void PagedList::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (auto header = header_.lock()) header->kelpRefreshScrollViewDidScroll(scrollView);
}

void PagedList::scrollViewDidEndDragging(ui::ScrollView& scrollView) {
  if (auto header = header_.lock()) header->kelpRefreshScrollViewDidEndDragging(scrollView);
}
