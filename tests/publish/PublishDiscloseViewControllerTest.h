#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TextField.h"
#include "publish/ScreenParts.h"
#include "publish/MediaAddCollectionViewCell.h"
#include "publish/PublishDiscloseViewController.h"
#include "publish/RecordViewController.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SDAssetViewController.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/SetoutMediaView.h"
#include "shell/BaseViewController.h"
#include "shell/LoginViewController.h"
#include "store/UserDataCache.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"

namespace composetest {

inline constexpr const char* kTokenPath = "/api/upload/getUploadToken/of/json";
inline constexpr const char* kUploadPath = "/api/upload/fileupload/of/json";
inline constexpr const char* kSavePath = "/api/report/saveReport/of/json";
// The album picker's word when a tap goes past its limit.
inline constexpr const char* kPickLimit = "最多只能上传8张图片";

// The stored draft's title and text, as the next compose screen reads them.
using Draft = std::pair<std::optional<std::string>, std::optional<std::string>>;
inline Draft storedDraft() {
  auto& cache = UserDataCache::sharedInstance();
  foundation::UserDefaults::standard().reload();
  return {cache.discloseTitleStr(), cache.discloseContentStr()};
}

// A logged-in reader on a tab's stack, from which the compose screen is
// pushed with the bottom bar hidden, as the tips tab does; the application
// delegate and the stand-in account app stand behind the login screen.
class ComposeFixture : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    // No place unless a test gives the reader one.
    foundation::changeSetting("LANXI_LOCATION", "unavailable");
    reader.loggedIn();
    ui::Application::shared().setDelegate(app);
    reader.installApps();
    stack = h.start(root);
  }
  void TearDown() override { foundation::changeSetting("LANXI_LOCATION", ""); }

  // A new compose screen, pushed, its push over.
  void open() {
    screen = std::make_shared<PublishDiscloseViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, true);
    h.advance(1);
  }
  bool onTop() const { return stack->topViewController() == screen; }
  // The screen's back button in the navigation bar.
  bool tapBack() {
    const bool tapped = h.tap(screen->navigationItem()->leftBarButtonItem()->customView());
    h.advance(1);
    return tapped;
  }

  bool typeInto(const std::shared_ptr<ui::View>& input, const std::string& text) {
    return h.tap(input) && h.type(text);
  }
  // The form's two inputs: the title field and the text box under it.
  std::shared_ptr<ui::TextField> titleField() const { return harness::firstOf<ui::TextField>(*screen); }
  std::shared_ptr<ui::PlaceholderTextView> contentBox() const {
    return harness::firstOf<ui::PlaceholderTextView>(*screen);
  }
  bool typeTitle(const std::string& text) { return typeInto(titleField(), text); }
  bool typeContent(const std::string& text) { return typeInto(contentBox(), text); }

  // The alert on screen with the message (and the title when given).
  static std::shared_ptr<ui::AlertView> alert(const std::string& message, const std::string& title = {}) {
    for (const auto& shown : ui::AlertView::visibleAlerts()) {
      if (shown->message() == message && (title.empty() || shown->title() == title)) return shown;
    }
    return nullptr;
  }
  static std::size_t alertCount() { return ui::AlertView::visibleAlerts().size(); }
  // Taps the button of the alert with the message.
  bool answer(const std::string& message, int buttonIndex) {
    auto shown = alert(message);
    if (!shown || buttonIndex >= static_cast<int>(shown->buttonViews().size())) return false;
    const bool tapped = h.tap(shown->buttonViews()[buttonIndex]);
    h.advance(1);
    return tapped;
  }

  std::shared_ptr<LoginViewController> loginShown() const {
    return std::dynamic_pointer_cast<LoginViewController>(stack->presentedViewController());
  }
  // The stand-in account app approves; the login screen goes.
  bool logInThroughTheLoginScreen() {
    if (!loginShown() || !h.tapText("Vexo登录")) return false;
    if (!h.runUntil([] { return !MemFacade::shareInstance().m_vexoNum.empty(); })) return false;
    h.advance(1);
    return !loginShown();
  }

  const std::shared_ptr<SetoutMediaLoadView>& strip() { return screen->mediaLoadView(); }
  std::shared_ptr<SetoutMediaView> toolbar() const { return harness::firstOf<SetoutMediaView>(*screen); }

  // The strip's "+" after the photos or videos (the toolbar's button first
  // shows that kind).
  bool tapStripAdd(const std::shared_ptr<ui::Button>& kind, int count) {
    if (!h.tap(kind)) return false;
    auto add = std::dynamic_pointer_cast<MediaAddCollectionViewCell>(
        strip()->imageCollectionView()->cellForItemAtIndexPath({0, count}));
    return add && h.tap(add->addButton());
  }
  std::shared_ptr<ui::ActionSheet> sheetShown() const { return h.find<ui::ActionSheet>(); }
  // The photo or video sheet, as the reader reaches it: the toolbar's
  // button while the tip has none of the kind, else (photos) the strip's "+".
  std::shared_ptr<ui::ActionSheet> openSheet(int tag) {
    const bool video = tag == PublishDiscloseViewController::kVideoSheetTag;
    const int count = video ? screen->media()->videoCount() : screen->media()->imageCount();
    const auto& button = video ? toolbar()->videoBtn() : toolbar()->imageBtn();
    if (count == 0 ? !h.tap(button) : !tapStripAdd(button, count)) return nullptr;
    h.advance(1);
    return sheetShown();
  }
  // The reader's choice on the photo or video sheet.
  bool chooseOnSheet(int tag, int index) {
    auto sheet = openSheet(tag);
    if (!sheet || index >= static_cast<int>(sheet->buttonViews().size())) return false;
    const bool tapped = h.tap(sheet->buttonViews()[index]);
    h.advance(1);
    return tapped;
  }

  // The camera films the next item of its feed.
  bool film(const std::string& path, bool movie) {
    if (!media::CameraFeed::shared().queue(path)) return false;
    // With videos in the tip, the strip's "+" films at once.
    const int videos = screen->media()->videoCount();
    if (movie && videos > 0) {
      if (!tapStripAdd(toolbar()->videoBtn(), videos)) return false;
      h.advance(1);
    } else if (!chooseOnSheet(movie ? PublishDiscloseViewController::kVideoSheetTag
                                    : PublishDiscloseViewController::kPhotoSheetTag,
                              1)) {
      return false;
    }
    auto camera = std::dynamic_pointer_cast<media::ImagePickerController>(stack->presentedViewController());
    // The camera shows its item once a worker has decoded it.
    if (!camera || !h.runUntil([&] { return camera->shownItem().has_value(); })) return false;
    const bool taken = h.tapText("拍摄");
    h.runUntil([&] { return !stack->presentedViewController(); });
    h.advance(1);
    return taken && !stack->presentedViewController() && photosMade();
  }
  // Until the photos taken in are made on their worker.
  bool photosMade() {
    return h.runUntil([&] { return !screen->media()->hasPendingPhoto(); }, 30);
  }

  bool overlayShows() const { return ui::ProgressOverlay::overlayOf(*screen->view()) != nullptr; }
  bool waitForAlert(const std::string& message) {
    return h.runUntil(
        [&] {
          h.advance(0.1);
          return alert(message) != nullptr;
        },
        60);
  }

  // The library's camera roll holds these files, in name order.
  static std::filesystem::path cameraRoll() {
    return std::filesystem::path(media::AssetsLibrary::rootDirectory()) / "相机胶卷";
  }
  static void fillLibrary(const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(cameraRoll());
    for (const auto& [from, name] : files) std::filesystem::copy_file(from, cameraRoll() / name);
  }
  // Writes over an item of the camera roll, as a file that goes bad after
  // the picker showed it (the picker will not pick one it found unreadable).
  static void spoilInLibrary(const std::string& name, const std::string& bytes) {
    std::ofstream(cameraRoll() / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Opens the camera roll of the presented picker and picks the items;
  // beforeFinish runs between the picking and "完成".
  std::shared_ptr<SDAssetPickerController> pickFromAlbum(const std::vector<int>& items,
                                                         const std::function<void()>& beforeFinish = {}) {
    auto picker = std::dynamic_pointer_cast<SDAssetPickerController>(stack->presentedViewController());
    if (!picker || !h.tapText("相机胶卷")) return nullptr;
    h.advance(1);
    auto grid = std::dynamic_pointer_cast<SDAssetViewController>(picker->topViewController());
    if (!grid) return nullptr;
    for (int item : items) {
      h.tap(parts::photos(*grid)->cellForItemAtIndexPath({0, item}));
      // A tap past the picker's limit is refused with a word of why.
      if (alert(kPickLimit)) answer(kPickLimit, 0);
    }
    if (beforeFinish) beforeFinish();
    h.tap(parts::finishButton(*grid));
    h.advance(1);
    return photosMade() ? picker : nullptr;
  }

  std::shared_ptr<RecordViewController> recorder() const {
    return std::dynamic_pointer_cast<RecordViewController>(stack->topViewController());
  }
  // The toolbar's voice button, the permission's answer, the recorder's push.
  bool openRecorder() {
    if (!h.tap(toolbar()->audioBtn())) return false;
    h.runUntil([&] { return recorder() || alertCount() > 0; });
    h.advance(1);
    return recorder() != nullptr;
  }
  std::shared_ptr<ui::Button> finishButton() const {
    return h.find<ui::Button>(
        [](const ui::Button& b) { return b.currentBackgroundImage().name() == "recordfinish"; });
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<PublishDiscloseViewController> screen;
};

}  // namespace composetest
