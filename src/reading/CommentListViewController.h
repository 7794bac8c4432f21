#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/SrvResponseDelegate.h"
#include "platform/graphics/Text.h"
#include "shell/BaseViewController.h"
#include "reading/commentListViewDelegate.h"
#include "widgets/PagedList.h"

class CommentListView;
class SrvCommentData;
class SrvGetCommentsListReqMsg;
class SrvGetCommentsListRespMsg;

// The comments of one comment target (a tip or an article), 20 a page
// behind the last comment's id, under a row with the target's title.
// Either the comment page of a detail screen, which gives it a plain view
// of its own and calls initAll, or a screen of its own, pushed.
class CommentListViewController : public BaseViewController,
                                  public commentListViewDelegate,
                                  public SrvResponseDelegate {
 public:
  using Comments = std::vector<std::shared_ptr<SrvCommentData>>;

  static constexpr int kPageSize = 20;
  static constexpr const char* kTitle = "评论列表";
  static constexpr const char* kAnalyticsEvent = "5";

  ~CommentListViewController() override;

  // Set before initAll, or before the screen is pushed.
  const std::string& targetId() const { return targetId_; }
  void setTargetId(std::string targetId) { targetId_ = std::move(targetId); }
  // Read when the table is made; no title, no analytics. As the list
  // view, it keeps only the part of the title that could show.
  const std::optional<std::string>& titleLab() const { return titleLab_; }
  void setTitleLab(std::string_view title) { titleLab_ = std::string(graphics::shapeablePart(title)); }
  const std::string& source() const { return source_; }
  void setSource(std::string source) { source_ = std::move(source); }

  // The embedded start, once the embedder has given the controller its
  // view: the table, shortened for the embedder's comment bar, and the
  // first page.
  void initAll();
  // The first page again (after the reader posted a comment); its answer
  // replaces the list, and a page still awaited no longer counts.
  void refreshViewByOut();
  const std::shared_ptr<CommentListView>& commentListView() const { return commentListView_; }

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  void getCommentsList();
  void createMainView();
  void createRightBtn();
  void tapTop();
  void loadMore() override;
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;

  const Comments& data() const { return data_; }
  const std::optional<std::string>& lastCommentId() const { return lastCommentId_; }
  const std::shared_ptr<SrvGetCommentsListReqMsg>& reqMsg() const { return reqMsg_; }

 private:
  // One page asked for: a request without a cursor asks for the first page.
  struct PageAsk {
    PagedList::Ticket ticket = 0;
    bool firstPage = true;
  };

  std::shared_ptr<CommentListViewController> self();
  void sendPageRequest(const std::optional<std::string>& cursor, PagedList::Ticket ticket);
  void applyPage(const SrvGetCommentsListRespMsg& answer, bool firstPage);

  std::string targetId_;
  std::optional<std::string> titleLab_;
  std::string source_;
  std::shared_ptr<CommentListView> commentListView_;
  Comments data_;
  std::optional<std::string> lastCommentId_;
  std::shared_ptr<SrvGetCommentsListReqMsg> reqMsg_;
  // The page requests still out, by request.
  std::map<const SrvReqMsg*, std::pair<std::shared_ptr<SrvReqMsg>, PageAsk>> pending_;
};
