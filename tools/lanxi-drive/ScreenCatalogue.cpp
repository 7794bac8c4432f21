/*
 * Maps each name a script can open to the way that screen is built and brought up. Each table
 * entry pairs the public CatalogueScreen line with the exact number of words it takes and an Open
 * callback; openScreen splits the line, finds the entry by name, checks the count and calls the
 * callback. The pushed, presented, onNewsTab and tab helpers wrap a builder with one of the ways
 * the app shows a screen, each failing with "no tab shell on screen" when the app shell is not up.
 * Sample pictures, media and favourites come from the portal simulator's sample data directory or
 * are drawn here.
 */
#include "lanxi-drive/ScreenCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "mine/AboutViewController.h"
#include "mine/ComplaintsAndAdvicesViewController.h"
#include "mine/FavoriteViewController.h"
#include "mine/FontSizeSelectViewController.h"
#include "mine/MessageViewController.h"
#include "mine/ProfileViewController.h"
#include "mine/RuleViewController.h"
#include "mine/SettingViewController.h"
#include "mine/UserInformationViewController.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "news/FeaturesViewController.h"
#include "news/FocusNewViewController.h"
#include "news/FocusViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "publish/PreviewViewController.h"
#include "publish/PublishDiscloseViewController.h"
#include "publish/RecordViewController.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SelectAddressMapViewController.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/TipPhoto.h"
#include "portal-sim/PortalSim.h"
#include "widgets/ScreenSize.h"
#include "shell/AdHtml5ViewController.h"
#include "shell/HXTabBarController.h"
#include "shell/LoginViewController.h"
#include "store/MtSqlInterFace.h"
#include "reading/CommentListViewController.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/DiscloseByPhoneViewController.h"
#include "tips/MyDiscloseViewController.h"
#include "tips/SearchResultViewController.h"

namespace {

using Words = std::vector<std::string>;
using Open = std::function<bool(const Words& words, std::string& error)>;
using Build = std::function<std::shared_ptr<ui::ViewController>(const Words& words)>;

// On the selected tab's stack, bottom bar hidden, as the app pushes a
// reading screen.
Open pushed(Build build) {
  // The builder runs before pushOnSelectedTab, so a screen is built even when there is no app, and
  // is then dropped with the error.
  return [build](const Words& words, std::string& error) {
    auto app = AppDelegate::shared();
    if (!app || !app->pushOnSelectedTab(build(words))) return error = "no tab shell on screen", false;
    return true;
  };
}

// Over the whole shell, as a screen that needs a logged-in reader presents
// the login.
Open presented(Build build) {
  // The screen is presented from the window's root view controller, animated; it needs both the
  // app and its window.
  return [build](const Words& words, std::string& error) {
    auto app = AppDelegate::shared();
    auto root = app && app->window() ? ui::rootViewController(*app->window()) : nullptr;
    if (!root) return error = "no tab shell on screen", false;
    root->presentViewController(build(words), true);
    return true;
  };
}

// On the news tab's stack, whatever tab was showing: the two news screens
// that no screen of the app opens.
Open onNewsTab(Build build) {
  return [build](const Words& words, std::string& error) {
    auto shell = AppDelegate::shareInstanceTabBarController();
    auto app = AppDelegate::shared();
    if (!shell || !app) return error = "no tab shell on screen", false;
    // Index 1 is the tab that the "news" entry opens as the news tab's root, so the screen lands
    // on that stack whatever tab was shown before.
    shell->setSelectedIndex(1);
    if (!app->pushOnSelectedTab(build(words))) return error = "no tab shell on screen", false;
    return true;
  };
}

// Only selects the tab; whatever is on that tab's stack stays where it is.
Open tab(std::size_t index) {
  return [index](const Words&, std::string& error) {
    auto shell = AppDelegate::shareInstanceTabBarController();
    if (!shell) return error = "no tab shell on screen", false;
    shell->setSelectedIndex(index);
    return true;
  };
}

template <class Screen>
std::shared_ptr<ui::ViewController> newsItem(const Words& words) {
  auto item = std::make_shared<SrvNewsData>();
  // Only the id is set on the news item; words holds exactly one word because the entries using
  // this take one argument and openScreen checks the count.
  item->m_id = words[0];
  auto screen = std::make_shared<Screen>();
  screen->setData(item);
  return screen;
}

// The simulator's sample data as the portal at the app's address serves it.
foundation::Json sampleData(const std::string& name) {
  // A missing file or unreadable JSON gives an empty object, so callers' value() lookups fall back
  // to their defaults and nothing is kept.
  std::ifstream in(portalsim::PortalSim::sampleDataDir() + "/" + name);
  foundation::Json data = foundation::Json::parse(in, nullptr, false);
  return data.is_discarded() ? foundation::Json::object() : data;
}

std::string atPortal(std::string address) {
  const std::string api = MemFacade::ApiBaseUrl();
  // Drops the last four characters of the app's API base address and puts the result in place of
  // each "{base}" in a sample address; an API address of four characters or fewer is used whole.
  const std::string base = api.size() > 4 ? api.substr(0, api.size() - 4) : api;
  return foundation::replaceAll(std::move(address), "{base}", base);
}

// Two tips and two news items of the sample data, kept as favourites are.
void keepSampleFavourites() {
  auto& store = MtSqlInterFace::shareInstance();
  const foundation::Json tips = sampleData("tips.json");
  const foundation::Json news = sampleData("news.json");
  // Counts the tips kept, up to two; once two are kept the remaining tips are skipped by the
  // continue rather than by leaving the loop.
  int kept = 0;
  for (const auto& t : tips.value("tips", foundation::Json::array())) {
    const auto pictures = t.value("image", foundation::Json::array());
    // A tip is taken only if its first "image" entry is a string, which becomes its picture
    // address.
    if (pictures.empty() || !pictures[0].is_string() || kept == 2) continue;
    ++kept;
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = t.value("report_id", "");
    tip->title = t.value("title", "");
    tip->content = t.value("content", "");
    tip->time = t.value("create_time", "");
    tip->imgUrl = atPortal(pictures[0].get<std::string>());
    store.addFavoriteData(tip);
  }
  const auto articles = news.value("articles", foundation::Json::array());
  // The first two articles are kept whatever their pictures; an article without "list_pic" gets
  // the bare result of atPortal on an empty address.
  for (std::size_t i = 0; i < articles.size() && i < 2; ++i) {
    auto item = std::make_shared<SrvNewsData>();
    item->m_id = articles[i].value("news_id", "");
    item->title = articles[i].value("title", "");
    item->content = articles[i].value("desc", "");
    item->imgUrl = atPortal(articles[i].value("list_pic", ""));
    store.addFavoriteToNewsData(item);
  }
}

// A picture of the size with a grid and its number, so paging and zooming show.
graphics::Image samplePicture(int number, graphics::Size size, graphics::Color colour) {
  graphics::Canvas canvas(size);
  canvas.fillRect({{0, 0}, size}, colour);
  const graphics::Color line = graphics::Color::fromWhite(1, 0.6);
  // White lines two points wide every 50 points across and down make paging and zoom visible.
  for (double x = 0; x < size.width; x += 50) canvas.fillRect({x, 0, 2, size.height}, line);
  for (double y = 0; y < size.height; y += 50) canvas.fillRect({0, y, size.width, 2}, line);
  // The number's font is a third of the shorter side and is centred in a band 1.3 times that tall:
  // for 600 by 1200 the font is 200 and the band is 260 high from y 470.
  const double text = std::min(size.width, size.height) / 3;
  canvas.drawText(std::to_string(number), graphics::Font::boldSystemFont(text), graphics::Color::white(),
                  {0, (size.height - text * 1.3) / 2, size.width, text * 1.3}, {graphics::TextAlignment::Center});
  return canvas.takeImage();
}

// Stands in for the compose screen: logs what the album picker hands over.
class PickLogger : public SDAssetControllerDelegate {
 public:
  void assetsPickerController(SDAssetPickerController&,
                              const std::vector<std::shared_ptr<media::LibraryAsset>>& assets) override {
    foundation::log("album-picker: " + std::to_string(assets.size()) + " picked");
  }
};

std::shared_ptr<ui::ViewController> albumPicker() {
  // One logger, made on first use and kept for the program's life, serves every picker opened.
  static const auto logger = std::make_shared<PickLogger>();
  auto picker = std::make_shared<SDAssetPickerController>(1);
  picker->setM_delegate(logger);
  return picker;
}

// Stands in for the compose screen: logs the place the map picker hands back.
class PlaceLogger : public selectAddressMapViewControllerDelegate {
 public:
  void didSelectedAddress(const std::string& address) override {
    foundation::log("place-picker: " + foundation::escapedForLog(address));
  }
};

std::shared_ptr<ui::ViewController> placePicker() {
  // As with the album picker, one logger is made once and set on every place picker.
  static const auto logger = std::make_shared<PlaceLogger>();
  auto picker = std::make_shared<SelectAddressMapViewController>();
  picker->setMyDelegate(logger);
  return picker;
}

// A tall, a wide and a square picture.
std::vector<graphics::Image> samplePictures() {
  // Three different shapes and colours, numbered 1 to 3, so the preview and the strip show which
  // picture is which.
  return {samplePicture(1, {600, 1200}, graphics::Color::fromHex("3373bf")),
          samplePicture(2, {1200, 600}, graphics::Color::fromHex("bf5933")),
          samplePicture(3, {800, 800}, graphics::Color::fromHex("409959"))};
}

// The simulator's sample movie and voice clip, as the tip's exported video
// and recorded clip.
std::string sampleMedia(const std::string& name) {
  // A file URL under the simulator's sample data directory, in its "media" folder.
  return foundation::fileUrlWithPath(portalsim::PortalSim::sampleDataDir() + "/media/" + name);
}

// The attachment strip where the compose screen puts it, on a plain screen,
// over three photos, two videos or a voice clip.
Open strip() {
  return [](const Words& words, std::string& error) {
    auto media = std::make_shared<TipMedia>();
    auto view = SetoutMediaLoadView::initWithFrame({0, 265, screenWidth(), 175});
    // openScreen has already checked that exactly one word follows "strip", so words[0] exists.
    const std::string& kind = words[0];
    if (kind == "photos") {
      // Starts an empty picture list and fills it with one TipPhoto per sample picture, each made
      // from the picture at the shown sizes and copied into its own shared object.
      media->images.emplace();
      for (const auto& picture : samplePictures()) {
        media->images->push_back(std::make_shared<TipPhoto>(*TipPhoto::fromPicture(picture, TipPhoto::shownSizes())));
      }
      view->setupImageLoadViewWithImages(media);
    } else if (kind == "video") {
      // Two entries of the same sample movie, so the strip shows two video thumbnails.
      media->videos.emplace(2, media::Asset::withUrl(sampleMedia("video_1.mp4")));
      view->setupVideoThumbnailLoadViewWithAVURLAssets(media);
    } else if (kind == "voice") {
      media->audio = media::Asset::withUrl(sampleMedia("voice_1.mp3"), true);
      view->setupAudioLoadViewWithAVURLAssets(media);
    } else {
      // An unknown kind fails here, before any screen is pushed.
      return error = "expected: open strip photos|video|voice", false;
    }
    // A bare screen titled "附件" with a white background carries the strip, since the compose
    // screen itself is not built.
    auto screen = std::make_shared<ui::ViewController>();
    screen->setTitle("附件");
    screen->view()->setBackgroundColor(graphics::Color::white());
    screen->view()->addSubview(view);
    auto app = AppDelegate::shared();
    if (!app || !app->pushOnSelectedTab(screen)) return error = "no tab shell on screen", false;
    return true;
  };
}

// One catalogue line: what a script sees, how many words must follow the name, and how the screen
// is opened.
struct Entry {
  CatalogueScreen screen;
  // The exact count of words after the name; openScreen refuses any other count and shows the
  // arguments text instead.
  std::size_t words;
  Open open;
};

// One line per screen.
const std::vector<Entry>& entries() {
  // Built once on first use; screenCatalogue lists these entries in this order, and openScreen
  // uses the first entry whose name matches.
  static const std::vector<Entry> table{
      {{"tips", "", "the tips tab's root (报料)"}, 0, tab(0)},
      {{"news", "", "the news tab's root (新闻)"}, 0, tab(1)},
      {{"mine", "", "the me tab's root (我的)"}, 0, tab(2)},
      {{"guide", "", "the first-run guide over the shell"}, 0,
       [](const Words&, std::string& error) {
         auto app = AppDelegate::shared();
         if (!app || !app->window()) return error = "no app window", false;
         // Needs only the app window, not the tab shell, unlike the other entries.
         app->showIntroWithISAdvertisement(false);
         return true;
       }},
      {{"login", "", "the login screen, presented"}, 0,
       presented([](const Words&) { return std::make_shared<LoginViewController>(); })},
      {{"web", "<url>", "the in-app web page"}, 1, pushed([](const Words& w) {
         auto page = std::make_shared<AdHtml5ViewController>();
         page->setUrl(w[0]);
         return page;
       })},
      {{"tip", "<id>", "a tip's detail"}, 1, pushed([](const Words& w) {
         auto tip = std::make_shared<SrvDisCloseData>();
         tip->m_id = w[0];
         // Only the id is set; openTip builds the detail screen as a pushed tip would be.
         return openTip(tip, TipSource::Push);
       })},
      {{"comments", "<targetId> <title>", "a comment target's comment list (评论列表), pushed"}, 2,
       pushed([](const Words& w) {
         auto list = std::make_shared<CommentListViewController>();
         list->setTargetId(w[0]);
         list->setTitleLab(w[1]);
         return list;
       })},
      {{"tip-search", "<keyword>", "the tip search's hits for a keyword"}, 1, pushed([](const Words& w) {
         auto search = std::make_shared<SearchResultViewController>();
         search->setKeyWord(w[0]);
         return search;
       })},
      {{"hotlines", "", "the tip lines to call (电话报料), presented"}, 0,
       presented([](const Words&) { return std::make_shared<DiscloseByPhoneViewController>(); })},
      {{"article", "<id>", "a news article"}, 1, pushed(newsItem<NewsDetailViewController>)},
      {{"gallery", "<id>", "a photo gallery"}, 1, pushed(newsItem<LanternViewController>)},
      {{"topic", "<id>", "a special topic"}, 1, pushed([](const Words& w) {
         auto topic = std::make_shared<FeaturesViewController>();
         topic->setFeatureId(w[0]);
         return topic;
       })},
      {{"headlines", "", "the headline list (聚焦), on the news tab's stack"}, 0,
       onNewsTab([](const Words&) { return std::make_shared<FocusViewController>(); })},
      {{"city-services", "", "the city services (民生), on the news tab's stack"}, 0,
       onNewsTab([](const Words&) { return std::make_shared<FocusNewViewController>(); })},
      {{"recorder", "", "the recorder screen; its blocks log what they are asked"}, 0, pushed([](const Words&) {
         auto recorder = std::make_shared<RecordViewController>();
         recorder->setStartRecordBlock([] { foundation::log("recorder: start"); });
         recorder->setStopRecordBlock([] { foundation::log("recorder: stop"); });
         recorder->setFinishRecordBlock([] { foundation::log("recorder: finish"); });
         return recorder;
       })},
      {{"preview", "", "the photo preview over three pictures (tall, wide, square), with \"删除\""}, 0,
       pushed([](const Words&) {
         return PreviewViewController::initWithImages(
             std::make_shared<PreviewViewController::ImageList>(samplePictures()));
       })},
      {{"album-picker", "", "the album picker on photos over the photo library; it logs what it hands over"}, 0,
       presented([](const Words&) { return albumPicker(); })},
      {{"strip", "photos|video|voice", "the attachment strip over sample media, on a plain screen"}, 1, strip()},
      {{"place-picker", "", "the map place picker, presented; it logs the place it hands back"}, 0,
       presented([](const Words&) { return placePicker(); })},
      {{"compose", "", "the compose screen (我要报料); it presents the login when nobody is logged in"}, 0,
       pushed([](const Words&) { return std::make_shared<PublishDiscloseViewController>(); })},
      {{"profile", "", "the profile form (个人资料); it presents the login when nobody is logged in"}, 0,
       pushed([](const Words&) { return std::make_shared<UserInformationViewController>(); })},
      {{"profile-placeholder", "", "the empty profile screen that nothing opens"}, 0,
       pushed([](const Words&) { return std::make_shared<ProfileViewController>(); })},
      {{"settings", "", "the settings (应用设置)"}, 0,
       pushed([](const Words&) { return std::make_shared<SettingViewController>(); })},
      {{"font-size", "", "the choice of the article font size (请选择字号)"}, 0,
       pushed([](const Words&) { return std::make_shared<FontSizeSelectViewController>(); })},
      {{"about", "", "the about page (关于我们)"}, 0,
       pushed([](const Words&) { return std::make_shared<AboutViewController>(); })},
      {{"rules", "", "the portal's management rules (管理规定)"}, 0,
       pushed([](const Words&) { return std::make_shared<RuleViewController>(); })},
      {{"feedback", "", "the feedback form (问题反馈)"}, 0,
       pushed([](const Words&) { return std::make_shared<ComplaintsAndAdvicesViewController>(); })},
      {{"my-tips", "", "the reader's own tips (我的报料); it presents the login when nobody is logged in"}, 0,
       pushed([](const Words&) { return std::make_shared<MyDiscloseViewController>(); })},
      {{"my-comments", "", "the reader's own comments (我的评论) with their article lines"}, 0,
       pushed([](const Words&) { return std::make_shared<MessageViewController>(); })},
      {{"favourites", "as-is|sample", "the favourites kept on this device (我的收藏); sample first keeps two tips "
                                      "and two news items of the simulator's sample data"},
       1, pushed([](const Words& w) {
         // "sample" adds the sample favourites to the store before the screen is built; any other
         // word, such as "as-is", opens the favourites as they are.
         if (w[0] == "sample") keepSampleFavourites();
         return std::make_shared<FavoriteViewController>();
       })},
  };
  return table;
}

}  // namespace

const std::vector<CatalogueScreen>& screenCatalogue() {
  // Copied once from the table, so the catalogue and openScreen always agree on names and order.
  static const std::vector<CatalogueScreen> screens = [] {
    std::vector<CatalogueScreen> list;
    for (const auto& entry : entries()) list.push_back(entry.screen);
    return list;
  }();
  return screens;
}

bool openScreen(const std::string& line, std::string& error) {
  std::istringstream in(line);
  std::string name;
  in >> name;
  Words words;
  // Arguments are split at whitespace; none can hold a space.
  for (std::string word; in >> word;) words.push_back(word);
  for (const auto& entry : entries()) {
    if (name != entry.screen.name) continue;
    // Example: "open web" with no URL gives "expected: open web <url>".
    if (words.size() != entry.words) {
      error = std::string("expected: open ") + entry.screen.name + " " + entry.screen.arguments;
      return false;
    }
    return entry.open(words, error);
  }
  // An empty line leaves the name empty, which no entry has, so it ends here with an empty name in
  // quotes.
  error = "no screen named \"" + name + "\"";
  return false;
}
