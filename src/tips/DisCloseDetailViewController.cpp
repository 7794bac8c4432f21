/*
 * Drives a tip screen. On load it takes the share fields from the record it was opened with,
 * creates the driver and bar buttons, stores the read mark and asks for the full detail. The
 * delegate callback hands a detail answer to detailAnswer. On failure that shows a reload button;
 * on the first success it replaces the record with the detail and builds the page through
 * createAll. createAll lays out the header with constraints, then adds the media, paragraph,
 * progress and ad sections, each placed by stack below lastView_. A timed analytics event keyed by
 * the title begins once the screen is shown and the title is known, and ends when the screen
 * disappears.
 */
#include "tips/DisCloseDetailViewController.h"

#include <cmath>

#include "api/MemFacade.h"
#include "api/SrvGetDiscloseDetailReqMsg.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Text.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraints.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "store/MtSqlInterFace.h"
#include "store/UserDataCache.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "widgets/ColorExtend.h"
#include "widgets/ReloadButton.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kTitleTop = 24;
constexpr double kTitleFontSize = 20;
constexpr double kTitleMaxHeight = 100;
constexpr double kSectionGap = 10;
constexpr double kFirstSectionGap = 44;
constexpr double kParagraphLineSpacing = 8;

// The line is name and time, then "N评". For example, with 0 comments the page header shows no
// count, while the comment list's line, which passes withCount, shows "0评".
std::string reporterLine(const SrvDisCloseData& tip, bool withCount) {
  const int count = tip.commentCount();
  std::string line = tip.informant_name + "  " + tip.time;
  if (withCount || count >= 1) line += "  " + std::to_string(count) + "评";
  return line;
}

}  // namespace

std::shared_ptr<DisCloseDetailViewController> openTip(std::shared_ptr<SrvDisCloseData> tip, TipSource source) {
  // This only builds the screen; putting it on a stack is the caller's job.
  return std::make_shared<DisCloseDetailViewController>(std::move(tip), source);
}

DisCloseDetailViewController::~DisCloseDetailViewController() {
  foundation::log("DisCloseDetailViewController:dealloc");
  // Clearing the request's delegate keeps a late answer from reaching this object. The destructor
  // also takes down the picture viewer and stops any clip.
  if (discloseDetailReqMsg_) discloseDetailReqMsg_->m_delegate.reset();
  if (showPicScrollView_) showPicScrollView_->removeFromSuperview();
  stopAudio();
}

void DisCloseDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto& facade = MemFacade::shareInstance();
  // Favourites are read from storage only while memory holds none, so createNavBarButtons can
  // check the star. An empty store leaves the list empty, and it is read again on the next load.
  if (facade.favoritedArr.empty()) {
    if (auto stored = MtSqlInterFace::shareInstance().getFavoriteData()) facade.favoritedArr = std::move(*stored);
  }
  // Summary and share picture come from the opening record, before getData replaces data_. A
  // picture tip shares its first picture; any other tip shares imgUrl.
  if (data_) {
    summary_ = data_->content;
    if (data_->isPictureTip()) {
      if (!data_->imgsArr.empty()) shareImgUrl_ = data_->imgsArr.front();
    } else {
      shareImgUrl_ = data_->imgUrl;
    }
  }
  // The driver must exist first, because createNavBarButtons hands it the favourite button and
  // targets it with the title button.
  createDriver();
  createNavBarButtons();
  // The mark comes first, so a tip whose detail never loads still reads as read.
  if (data_ && MtSqlInterFace::shareInstance().addToReaded(data_)) facade.addReaded(*data_);
  getData();
}

bool DisCloseDetailViewController::isStoredFavourite() const {
  // Matches by m_id and skips null entries; the result is false without a record.
  if (!data_) return false;
  for (const auto& favourite : MemFacade::shareInstance().favoritedArr) {
    if (favourite && favourite->m_id == data_->m_id) return true;
  }
  return false;
}

void DisCloseDetailViewController::createNavBarButtons() {
  const double W = screenWidth();
  // Screens opened from MyTips get no favourite button. For others, the driver gets the button
  // together with its starting state.
  if (source_ != TipSource::MyTips) {
    favBtn_ = std::make_shared<ui::Button>(graphics::Rect{0, 0, 44, 44});
    favBtn_->setImageEdgeInsets({9, 18, 9, 0});
    favBtn_->setBackgroundColor(graphics::Color::clear());
    const bool favorited = isStoredFavourite();
    favBtn_->setImage(graphics::Image::named(favorited ? "favorited" : "favorite"), ui::ControlState::Normal);
    navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(favBtn_));
    driver_->setFavoriteButton(favBtn_, favorited);
  }
  // The title button fills the width between two 44-point bar slots, and a tap on it calls the
  // driver's tapTop.
  titleBtn_ = std::make_shared<ui::Button>(graphics::Rect{44, 0, W - 88, 44});
  titleBtn_->setBackgroundColor(graphics::Color::clear());
  titleBtn_->setTitle("岚汐报事", ui::ControlState::Normal);
  titleBtn_->titleLabel()->setFont(graphics::Font::systemFont(18));
  titleBtn_->addTarget(driver_, &DetailPagerDriver::tapTop, ui::ControlEvent::TouchUpInside);
  navigationItem()->setTitleView(titleBtn_);
}

void DisCloseDetailViewController::getData() {
  // Without a record, nothing is requested and no loading indicator is shown.
  if (!data_) return;
  auto req = std::make_shared<SrvGetDiscloseDetailReqMsg>();
  req->m_delegate = std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this());
  req->source = source_;
  req->reportId = data_->m_id;
  // The request is kept so the destructor can detach its delegate; each call replaces the one kept
  // before.
  discloseDetailReqMsg_ = req;
  MemFacade::shareInstance().getDiscloseDetail(req);
  showLoading();
}

void DisCloseDetailViewController::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                                                const std::shared_ptr<SrvRespMsg>& resp) {
  // Answers of any other type are ignored.
  if (auto detail = std::dynamic_pointer_cast<SrvGetDiscloseDetailRespMsg>(resp)) detailAnswer(*detail);
}

void DisCloseDetailViewController::detailAnswer(const SrvGetDiscloseDetailRespMsg& resp) {
  hideLoading();
  // A code 0 without a tip is as failed as any other.
  if (resp.m_returnCode != 0 || !resp.detailData) {
    showReloadButton();
    return;
  }
  // Once the page is built, a later successful answer is dropped, so no section is added twice.
  if (built_) return;
  foundation::log("get disclose detail data success.");
  data_ = resp.detailData;
  createAll();
  // This covers a screen that appeared before the title was known; viewDidAppear covers the other
  // order.
  if (appearanceState() == ui::AppearanceState::Appeared) beginAnalytics();
}

void DisCloseDetailViewController::showReloadButton() {
  reloadButton_ = makeReloadButton(60);
  reloadButton_->addTarget(std::static_pointer_cast<DisCloseDetailViewController>(shared_from_this()),
                           &DisCloseDetailViewController::reloadClick, ui::ControlEvent::TouchUpInside);
  view()->addSubview(reloadButton_);
}

void DisCloseDetailViewController::reloadClick(ui::Button*) {
  // Removes the button and asks again; getData shows the loading indicator anew.
  if (reloadButton_) reloadButton_->removeFromSuperview();
  reloadButton_.reset();
  getData();
}

void DisCloseDetailViewController::createAll() {
  // built_ is set before anything is built.
  built_ = true;
  // The labels must exist before the constraints below use them. The sections from createAudio on
  // are stacked in call order, so this order is their order on the page, with the progress panel
  // closing the stack.
  createPager();
  createMainView();
  createCommentView();

  const double W = screenWidth();
  titleLab_->setText(data_->title);
  // The title is measured in bold at W - 20 and rounded up. A title taller than 100 points is
  // capped at 100.
  const double titleHeight = std::ceil(
      sizeWithFontt(data_->title, graphics::Font::boldSystemFont(kTitleFontSize), {W - 20, kTitleMaxHeight}, 0).height);
  constraints_->make(titleLab_).left(10).width(W - 20).height(titleHeight).topToContainer(kTitleTop);
  disclosePersonLab_->setText(reporterLine(*data_, false));
  // The reporter line sits 19 below the title and the rule 18 below that. The first stacked
  // section hangs from the reporter line, not from the rule.
  constraints_->make(disclosePersonLab_).left(10).width(W - 20).height(15).topToBottomOf(titleLab_, 19);
  constraints_->make(lineView_).left(10).width(W - 20).height(0.5).topToBottomOf(disclosePersonLab_, 18);
  const auto& list = commentListViewController()->commentListView();
  list->setTitleLab(data_->title);
  // The comment list's source line always carries the count, even 0.
  list->setSource(reporterLine(*data_, true));
  list->tableView()->reloadData();

  createAudio();
  createVideo();
  createImgs();
  createContentView();
  createAdvertisementAndDiscloseProgress();
}

void DisCloseDetailViewController::createMainView() {
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setTag(kTitleTag);
  titleLab_->setTextAlignment(graphics::TextAlignment::Left);
  titleLab_->setTextColor(graphics::Color::black());
  titleLab_->setBackgroundColor(graphics::Color::clear());
  titleLab_->setNumberOfLines(0);
  titleLab_->setFont(graphics::Font::boldSystemFont(kTitleFontSize));
  mainScrollView_->addSubview(titleLab_);

  disclosePersonLab_ = std::make_shared<ui::Label>();
  disclosePersonLab_->setTag(kReporterTag);
  disclosePersonLab_->setBackgroundColor(graphics::Color::clear());
  disclosePersonLab_->setTextAlignment(graphics::TextAlignment::Left);
  disclosePersonLab_->setTextColor(getColor("717171"));
  disclosePersonLab_->setFont(graphics::Font::systemFont(12));
  mainScrollView_->addSubview(disclosePersonLab_);

  lineView_ = std::make_shared<ui::View>();
  lineView_->setTag(kRuleTag);
  lineView_->setBackgroundColor(getColor("d2d2d2"));
  mainScrollView_->addSubview(lineView_);
}

// The comment page: the tip's comment list; its title row comes with the
// header below.
void DisCloseDetailViewController::createCommentView() {
  driver_->embedCommentList(data_->targetId, data_->title);
}

void DisCloseDetailViewController::stack(const std::shared_ptr<ui::View>& view, double gap, double firstGap,
                                         bool closesStack) {
  // The first call hangs the view firstGap below the reporter line; every later one hangs it gap
  // below lastView_.
  if (lastView_) {
    constraints_->make(view).topToBottomOf(lastView_, gap);
  } else {
    constraints_->make(view).topToBottomOf(disclosePersonLab_, firstGap);
  }
  if (!closesStack) lastView_ = view;
}

std::vector<std::string> DisCloseDetailViewController::paragraphsOf(const std::string& content) {
  // For example, "a\r\n\r\n b\t" loses its tab and becomes 7 characters. The loop then takes "a",
  // drops the empty piece between the two CR LF pairs, and trims " b" to "b". Empty content gives
  // no paragraphs.
  const std::string text = foundation::replaceAll(foundation::replaceAll(content, "\t", ""), "&nbsp;", "");
  std::vector<std::string> paragraphs;
  std::size_t from = 0;
  while (from <= text.size()) {
    // find gives npos past the last CR LF, and min clamps that to the size, so the last piece runs
    // to the end.
    const std::size_t cut = std::min(text.find("\r\n", from), text.size());
    std::string piece = foundation::trimBlanksAndTabs(std::string_view(text).substr(from, cut - from));
    if (!piece.empty()) paragraphs.push_back(std::move(piece));
    // A text ending in CR LF makes from equal the size, which adds one empty piece that is
    // dropped. Any larger from ends the loop.
    from = cut + 2;
  }
  return paragraphs;
}

void DisCloseDetailViewController::createContentView() {
  const double W = screenWidth();
  const graphics::Font font =
      graphics::Font::systemFont(UserDataCache::sharedInstance().fontSize());
  for (const std::string& paragraph : paragraphsOf(data_->content)) {
    auto text = graphics::AttributedText::plain(paragraph, font, getColor("222222"));
    text.lineSpacing = kParagraphLineSpacing;
    // The text is measured at the label's width with a 10000-point cap; the label gets 2 points of
    // slack on top of it.
    const double height = graphics::measureText(text, {W - 24, 10000}).height;
    auto label = std::make_shared<ui::Label>();
    label->setTag(kParagraphTag);
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    mainScrollView_->addSubview(label);
    constraints_->make(label).left(12).width(W - 24).height(height + 2);
    // Each paragraph becomes lastView_. It sits 44 below the reporter line when it is the first
    // section, and 10 below the previous one otherwise.
    stack(label, kSectionGap, kFirstSectionGap);
  }
}

void DisCloseDetailViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar(animated);
}

void DisCloseDetailViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  beginAnalytics();
}

// A title that comes only with the detail begins the event once the detail
// is there, if the screen shows by then.
void DisCloseDetailViewController::beginAnalytics() {
  // Returns while an event runs or before a title is known, so repeated calls begin only one
  // event.
  if (analyticsProperties_ || !data_ || data_->title.empty()) return;
  analyticsProperties_ = kits::EventProperties{{"discloseTitle", data_->title}};
  kits::Analytics::trackCustomKeyValueEventBegin(kAnalyticsEvent, *analyticsProperties_);
}

void DisCloseDetailViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The event is ended with the same properties it began with. They are then cleared, so the next
  // appearance can begin a new event.
  if (!analyticsProperties_) return;
  kits::Analytics::trackCustomKeyValueEventEnd(kAnalyticsEvent, *analyticsProperties_);
  analyticsProperties_.reset();
}
