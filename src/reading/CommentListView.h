#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Text.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "reading/commentListViewDelegate.h"
#include "widgets/PagedList.h"

class SrvCommentData;

// The comment table: the title row, one row per comment, and the paging
// footer. It asks nothing of the portal: the footer tells the owner when
// the next page is wanted, and the owner hands over every page it shows.
class CommentListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  struct Passkey {};

 public:
  using Comments = std::vector<std::shared_ptr<SrvCommentData>>;

  static constexpr const char* kTitleCellIdentifier = "firstdisclosecell";
  static constexpr const char* kCommentCellIdentifier = "mydisclosecell";
  static constexpr double kFooterHeight = 40;

  // The view is the data source of its table, so it is made shared.
  static std::shared_ptr<CommentListView> initWithFrame(const graphics::Rect& frame);
  CommentListView(Passkey, const graphics::Rect& frame);

  std::shared_ptr<commentListViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<commentListViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Shows a copy of the owner's list: the owner may change its own until
  // the next refresh.
  void refreshViewWithData(const Comments& data);
  bool isHaveMore() const { return paged_.isHaveMore(); }
  void setIsHaveMore(bool haveMore) { paged_.setIsHaveMore(haveMore); }
  // A page is awaited.
  bool isLoading() const { return paged_.isReloading(); }
  // The paging the owner sends its page requests through.
  PagedList& paged() { return paged_; }

  // Shown the next time the title row is drawn. Only the part of the
  // title a label could ever show is kept: the record's own may be
  // megabytes long, and a fresh copy of it costs the main loop dearly.
  const std::string& titleLab() const { return titleLab_; }
  void setTitleLab(std::string_view title) { titleLab_ = graphics::shapeablePart(title); }
  const std::string& source() const { return source_; }
  void setSource(std::string source) { source_ = std::move(source); }

  const Comments& data() const { return data_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

 private:
  std::weak_ptr<commentListViewDelegate> delegate_;
  Comments data_;
  std::string titleLab_;
  std::string source_;
  PagedList paged_;
  std::shared_ptr<ui::TableView> tableView_;
};
