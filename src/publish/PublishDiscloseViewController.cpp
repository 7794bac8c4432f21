#include "publish/PublishDiscloseViewController.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TextField.h"
#include "publish/AudioUtility.h"
#include "publish/PlaceLabelLocator.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/SetoutMediaView.h"
#include "publish/VideoUtility.h"
#include "shell/LoginViewController.h"
#include "store/UserDataCache.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr int kSaveDraft = 0;
constexpr int kReplaceDraft = 0;
constexpr double kStripStep = 85;
constexpr std::size_t kNameLength = 12;

// A tip as the reader knows it in a word about it: its title, else the
// start of its text, on one line.
std::string nameOf(const std::string& title, const std::string& content) {
  std::string name = foundation::replaceAll(title.empty() ? content : title, "\n", " ");
  if (name.empty()) return "（无标题）";
  if (foundation::utf16Length(name) > kNameLength) name = foundation::utf16Prefix(name, kNameLength) + "…";
  return "“" + name + "”";
}

}  // namespace

PublishDiscloseViewController::~PublishDiscloseViewController() {
  // The copies, exports and conversion under way end with their utilities.
  if (workTimer_ != 0) foundation::RunLoop::main().cancelTimer(workTimer_);
  foundation::log("publishViewController:dealloc");
}

std::shared_ptr<PublishDiscloseViewController> PublishDiscloseViewController::self() {
  return std::static_pointer_cast<PublishDiscloseViewController>(shared_from_this());
}

void PublishDiscloseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我要报料");
  media_->images.emplace();
  initMainView();
  placeLabelLocator_ = std::make_shared<PlaceLabelLocator>();
  placeLabelLocator_->initMapView(*view(), setoutMediaView_->addressLbl());
  setoutMediaView_->addressLbl()->setText(PlaceLabelLocator::kBlankLabel);
  isLogined();
}

void PublishDiscloseViewController::initMainView() {
  const double W = screenWidth();
  auto& cache = UserDataCache::sharedInstance();
  // A tip whose send the app's end cut short shows here as the draft, or
  // is told of where a later draft stands.
  const auto cutShort = cache.keepTipsOfSendsCutShort();
  draftGeneration_ = cache.discloseDraftGeneration();
  tellOfSendsCutShort(cutShort);

  titleTextField_ = std::make_shared<ui::TextField>(graphics::Rect{20, 0, W - 40, 45});
  titleTextField_->setPlaceholder(" 标题");
  titleTextField_->setFont(graphics::Font::systemFont(17));
  titleTextField_->setDelegate(self());
  if (auto title = cache.discloseTitleStr()) titleTextField_->setText(*title);
  view()->addSubview(titleTextField_);

  auto line = std::make_shared<ui::View>(graphics::Rect{0, 45, W, 0.5});
  line->setBackgroundColor(getColor("cccccc"));
  view()->addSubview(line);

  contentTextView_ = std::make_shared<ui::PlaceholderTextView>(graphics::Rect{20, 55, W - 40, 110});
  contentTextView_->setFont(graphics::Font::systemFont(16));
  contentTextView_->setTextColor(graphics::Color::black());
  contentTextView_->setPlaceholder("内容");
  contentTextView_->setDelegate(self());
  if (auto content = cache.discloseContentStr()) contentTextView_->setText(*content);
  view()->addSubview(contentTextView_);

  setoutMediaView_ = SetoutMediaView::initWithFrame({0, 185, W, 70});
  setoutMediaView_->setDelegate(self());
  std::weak_ptr<PublishDiscloseViewController> weak = self();
  setoutMediaView_->setSendBtnClickBlock([weak] {
    if (auto screen = weak.lock()) screen->publishBtnclick();
  });
  view()->addSubview(setoutMediaView_);

  mediaLoadView()->setupImageLoadViewWithImages(media_);
}

const std::shared_ptr<SetoutMediaLoadView>& PublishDiscloseViewController::mediaLoadView() {
  if (!mediaLoadView_) {
    mediaLoadView_ = SetoutMediaLoadView::initWithFrame({0, 265, screenWidth(), 175});
    mediaLoadView_->setBackgroundColor(graphics::Color::clear());
    mediaLoadView_->setupImageLoadViewWithImages(nullptr);
    mediaLoadView_->setDelegate(self());
    view()->addSubview(mediaLoadView_);
  }
  return mediaLoadView_;
}

void PublishDiscloseViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar(animated);
}

void PublishDiscloseViewController::isLogined() {
  if (!MemFacade::shareInstance().m_vexoNum.empty()) return;
  presentLogin(false);
}

void PublishDiscloseViewController::presentLogin(bool sendAfterwards) {
  loginForSend_ = sendAfterwards;
  auto login = std::make_shared<LoginViewController>();
  login->setDelegate(self());
  presentViewController(login, true);
}

void PublishDiscloseViewController::loginSuccess() {
  // Only a login that "发布" asked for goes on to send; the one shown on
  // arrival leaves the reader to finish the tip.
  const bool send = loginForSend_;
  loginForSend_ = false;
  if (send && !titleTextField_->text().empty() && !contentTextView_->text().empty()) publishBtnclick();
}

void PublishDiscloseViewController::goBackBtnClick() {
  foundation::log("go back click...");
  if (!hasWorkToLose()) {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
    return;
  }
  askAboutDraft();
}

bool PublishDiscloseViewController::swipeBackMayPop() {
  if (!hasWorkToLose()) return true;
  askAboutDraft();
  return false;
}

bool PublishDiscloseViewController::hasWorkToLose() const {
  const bool typed = !contentTextView_->text().empty() || !titleTextField_->text().empty();
  return typed || media_->imageCount() + media_->videoCount() + media_->audioCount() > 0;
}

void PublishDiscloseViewController::askAboutDraft() {
  auto alert = std::make_shared<ui::AlertView>("", "是否保存草稿", self(), "保存", std::vector<std::string>{"不保存"});
  question_ = alert;
  alert->show();
}

void PublishDiscloseViewController::askAboutReplacingDraft() {
  auto alert = std::make_shared<ui::AlertView>("", kReplaceKeptDraft, self(), "替换", std::vector<std::string>{"取消"});
  alert->setTag(kReplaceDraftTag);
  question_ = alert;
  alert->show();
}

void PublishDiscloseViewController::tellOfSendsCutShort(const std::vector<UserDataCache::CutShortTip>& tips) {
  if (tips.empty()) return;
  auto& cache = UserDataCache::sharedInstance();
  const std::string draft = nameOf(cache.discloseTitleStr().value_or(""), cache.discloseContentStr().value_or(""));
  // What stands over a tip not kept: a tip of these begun later, else the
  // reader's later draft or one that a failed send kept, as a send that
  // fails after the reader left tells it.
  const bool anyKept = std::any_of(tips.begin(), tips.end(), [](const auto& tip) { return tip.kept; });
  const bool keptByFailure = !anyKept && cache.discloseDraftSource() == UserDataCache::DraftSource::send;
  std::string word = kSendCutShortCheck;
  for (const auto& tip : tips) {
    word += "\n" + nameOf(tip.title, tip.content) + "：";
    if (tip.kept) {
      word += "标题和内容已存为草稿";
    } else if (keptByFailure) {
      word += "已有发布失败的报料" + draft + "存为草稿，本条未保存";
    } else {
      word += "已有更新的草稿" + draft + "，本条未保存";
    }
  }
  showAlert(kSendCutShort, word);
}

void PublishDiscloseViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (alertView.tag() == kPublishSuccessTag) {
    // A question the reader was asked as the send ended goes with the
    // screen: over the screen below, its answers would reach no one.
    if (auto question = question_.lock()) question->dismissWithClickedButtonIndex(0, false);
    // The reader may have left during the send: only this screen on top goes.
    auto nav = navigationController();
    if (nav && nav->topViewController().get() == this) nav->popViewControllerAnimated(false);
    return;
  }
  if (alertView.tag() == kReplaceDraftTag) {
    // "取消" leaves the reader here with both the tip and the kept draft.
    if (buttonIndex != kReplaceDraft) return;
    storeDraft(true);
  } else if (buttonIndex == kSaveDraft) {
    // The reader was told the failed tip was kept: it goes only when they say so.
    if (laterDraftStands()) return askAboutReplacingDraft();
    storeDraft(true);
  } else if (!keptDraftStands()) {
    // "不保存" discards this screen's texts, not a tip kept since it opened.
    storeDraft(false);
  }
  if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
}

void PublishDiscloseViewController::storeDraft(bool keep, UserDataCache::DraftSource source,
                                               std::optional<std::uint64_t> endingSend) {
  draftGeneration_ = UserDataCache::sharedInstance().setDiscloseDraft(
      keep ? titleTextField_->text() : std::string(), keep ? contentTextView_->text() : std::string(), source,
      endingSend);
}

bool PublishDiscloseViewController::keptDraftStands() const {
  return UserDataCache::sharedInstance().discloseDraftWrittenSince(draftGeneration_);
}

bool PublishDiscloseViewController::laterDraftStands() const {
  return UserDataCache::sharedInstance().laterDiscloseDraftThan(draftGeneration_, titleTextField_->text(),
                                                                contentTextView_->text());
}

void PublishDiscloseViewController::hiddenKeyBoard() {
  titleTextField_->resignFirstResponder();
  contentTextView_->resignFirstResponder();
}

void PublishDiscloseViewController::touchesBegan(const ui::TouchSet&, const ui::Event&) { hiddenKeyBoard(); }

bool PublishDiscloseViewController::textFieldShouldReturn(ui::TextField&) {
  hiddenKeyBoard();
  return true;
}

bool PublishDiscloseViewController::textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange,
                                                                    const std::string& text) {
  if (text != "\n") return true;
  hiddenKeyBoard();
  return false;
}

bool PublishDiscloseViewController::textFieldShouldBeginEditing(ui::TextField&) {
  if (isShowMediaLoadView) exitMediaLoadView();
  return true;
}

bool PublishDiscloseViewController::textViewShouldBeginEditing(ui::TextView&) {
  if (isShowMediaLoadView) exitMediaLoadView();
  return true;
}

void PublishDiscloseViewController::exitMediaLoadView() {
  isShowMediaLoadView = false;
  if (resourcesLines == 0) return;
  const double drop = resourcesLines * kStripStep;
  auto strip = mediaLoadView();
  ui::View::animate(0.25, [strip, drop] {
    const graphics::Point c = strip->center();
    strip->setCenter({c.x, c.y + drop});
  });
  resourcesLines = 0;
}

const std::shared_ptr<VideoUtility>& PublishDiscloseViewController::videoUtility() {
  if (!videoUtility_) {
    videoUtility_ = std::make_shared<VideoUtility>();
    videoUtility_->setDelegate(self());
  }
  return videoUtility_;
}

const std::shared_ptr<AudioUtility>& PublishDiscloseViewController::audioUtility() {
  if (!audioUtility_) {
    audioUtility_ = std::make_shared<AudioUtility>();
    audioUtility_->setDelegate(self());
  }
  return audioUtility_;
}
