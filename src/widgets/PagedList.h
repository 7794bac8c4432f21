#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <optional>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/KelpRefreshTableHeaderView.h"

// The paging every list shares, held by the list beside its own fields:
// the footer row that asks for the next page when it comes into view,
// whether more pages are offered, whether a load is awaited, which answers
// still count, the retry of a failed page, and the pull-to-refresh
// header's share of the table's scrolling. The list keeps its own page
// numbers (or cursors) and decides "more" from the page just answered (an
// empty or short page ends paging); it sends each request through
// askFirstPage or askNextPage, which hand the request a ticket that its
// answer brings back to answered.
class PagedList {
 public:
  using Ticket = std::uint64_t;
  // Sends one page's request; its answer comes back with this ticket. Sent
  // again, unchanged, when the reader retries a failed page.
  using Send = std::function<void(Ticket)>;

  struct FooterHeights {
    double more;  // while more pages are offered (or one failed)
    double end;   // once everything shows
  };

  static constexpr const char* kLoadingText = "正在加载...";
  static constexpr const char* kEndText = "已显示全部内容";
  static constexpr const char* kFailedText = "网络错误，上拉重新加载";

  // loadMore is the list's wish for its next page: it picks the page and
  // asks for it through askNextPage.
  PagedList(FooterHeights heights, std::function<void()> loadMore);

  void setRefreshHeader(std::weak_ptr<KelpRefreshTableHeaderView> header) { header_ = std::move(header); }

  // A page has been asked for and its answer has not come yet.
  bool isReloading() const { return reloading_; }
  // A first page is awaited. What the pull-to-refresh header asks: a pull
  // while only a further page is out refreshes all the same.
  bool isRefreshing() const;
  bool isHaveMore() const { return haveMore_; }
  void setIsHaveMore(bool haveMore);
  // The last page asked failed; the reader's next drag at the list's end
  // asks for it again. A first page counts only while the network has
  // shown none: over shown rows the list stays, and a pull asks again.
  bool hasFailed() const { return retry_.has_value(); }

  // A first page (the first load, a pull, a refresh from outside)
  // overtakes every request still out: their answers no longer count.
  Ticket askFirstPage(Send send);
  Ticket askNextPage(Send send);
  // Whether the list applies this answer: not when a first page overtook
  // it. An answer that counts ends the wait, whatever it says.
  bool answered(Ticket ticket, bool succeeded);
  // The request still counts: a list that asks in several steps drops the
  // later steps of an overtaken one.
  bool awaits(Ticket ticket) const { return pending_.count(ticket) > 0; }
  // A new list in the same table (a new keyword): until its own first page
  // shows, a failure of it is the list's failure.
  void startOver() { firstPageShown_ = false; }
  // A page read from the cache counts only until the network's first page
  // has been shown.
  bool acceptsCachedPage() const { return !firstPageShown_; }

  // Whether a list that offers no further page shows its footer all the
  // same: to tell a failure, or that a first page is on its way to a list
  // the network has shown none of (the first load, a new keyword).
  bool footerNeeded() const { return hasFailed() || (!firstPageShown_ && isRefreshing()); }

  double footerHeight() const { return offering() ? heights_.more : heights_.end; }
  // The footer row. Each time it comes into view while more pages are
  // offered and nothing is awaited, it asks the list for the next page.
  // It reads "正在加载..." while a page is offered or the list's first page
  // is still awaited, the failure's text after a failed page, else the end.
  std::shared_ptr<ui::TableViewCell> footerCell(ui::TableView& table);

  // Fed from the table's scroll callbacks. A drag that ends at the list's
  // end, and is no pull the header took, asks again for a page that failed.
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView);
  void scrollViewDidScroll(ui::ScrollView& scrollView);
  void scrollViewDidEndDragging(ui::ScrollView& scrollView);

 private:
  struct Request {
    bool firstPage;
    Send send;
  };

  Ticket ask(bool firstPage, Send send);
  // The footer offers something: a further page, a retry, or the first
  // page on its way to a list that has none from the network yet.
  bool offering() const;
  const char* footerText() const;
  // The footer row shows, at least in part.
  bool atEnd(const ui::ScrollView& scrollView) const;
  // The footer on screen follows a failure or a retry without a reload.
  void refreshFooter();

  FooterHeights heights_;
  std::function<void()> loadMore_;
  std::weak_ptr<KelpRefreshTableHeaderView> header_;
  std::weak_ptr<ui::TableViewCell> footer_;
  std::map<Ticket, Request> pending_;
  Ticket nextTicket_ = 1;
  std::optional<Request> retry_;
  bool reloading_ = false;
  bool haveMore_ = false;
  bool firstPageShown_ = false;
  // The drag under way began with a failed page to ask again.
  bool failedBeforeDrag_ = false;
};
