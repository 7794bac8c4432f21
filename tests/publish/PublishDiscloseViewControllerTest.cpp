/*
 * Drives the compose screen through the shared fixture: each test pushes a fresh screen onto a
 * navigation stack, works its inputs, toolbar and alerts as a reader would, then checks the
 * frames, the inputs' text, what is on top of the stack and the draft kept in user defaults. A
 * draft or a list of interrupted sends must be written to user defaults before open(), since the
 * new screen reads them as it loads. After the 是否保存草稿 question is answered, storedDraft() reloads
 * the defaults and reads both halves back. The ComposeSwipe tests set up HXNavigationController so
 * that a pan gesture can pop the screen.
 */
#include "publish/PublishDiscloseViewControllerTest.h"

#include <optional>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "publish/SelectAddressMapViewController.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/SetoutMediaView.h"
#include "publish/TipMedia.h"
#include "shell/HXNavigationController.h"
#include "store/UserDataCache.h"
#include "widgets/ColorExtend.h"

namespace {

using composetest::ComposeFixture;
using composetest::Draft;
using composetest::storedDraft;

// Seeds the draft the next open() reads. A nullopt half stands for no stored value: the rows that
// expect a visible placeholder and a nullopt read-back rely on this. synchronize() runs before
// open() so the new screen sees the values.
void storeDraft(const Draft& draft) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString("discloseTitleStr", draft.first);
  defaults.setString("discloseContentStr", draft.second);
  defaults.synchronize();
}

class ComposeScreen : public ComposeFixture {};

TEST_F(ComposeScreen, LaysOutTheInputsTheToolbarAndThePhotoStripUnderItsTitle) {
  open();
  // Every frame below is derived from this width. For example, the inputs are inset 20 points on
  // each side, so they are 375 - 40 = 335 points wide.
  const double W = 375;
  ASSERT_TRUE(h.findText("我要报料"));
  EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
  EXPECT_FALSE(stack->isNavigationBarHidden());

  const auto& subviews = screen->view()->subviews();
  // Checked first so that indices 0 to 4 below can be used, and the order of the subviews is part
  // of what is tested.
  ASSERT_GE(subviews.size(), 5u);
  EXPECT_EQ(subviews[0], titleField());
  EXPECT_EQ(titleField()->frame(), (graphics::Rect{20, 0, W - 40, 45}));
  EXPECT_EQ(titleField()->placeholder(), " 标题");
  EXPECT_EQ(titleField()->font().pointSize(), 17);
  // A 0.5-point rule directly under the 45-point title field. The content box then starts at 55
  // and ends at 55 + 110 = 165.
  EXPECT_EQ(subviews[1]->frame(), (graphics::Rect{0, 45, W, 0.5}));
  EXPECT_EQ(subviews[1]->backgroundColor(), getColor("cccccc"));
  EXPECT_EQ(subviews[2], contentBox());
  EXPECT_EQ(contentBox()->frame(), (graphics::Rect{20, 55, W - 40, 110}));
  EXPECT_EQ(contentBox()->placeholder(), "内容");
  EXPECT_EQ(contentBox()->font().pointSize(), 16);
  EXPECT_EQ(subviews[3], toolbar());
  // The toolbar sits 20 points below the content box (165 + 20 = 185) and ends at 255. The strip
  // follows 10 points later, at 265.
  EXPECT_EQ(toolbar()->frame(), (graphics::Rect{0, 185, W, 70}));
  // No place yet: three blanks, which the save sends as they are.
  EXPECT_EQ(toolbar()->addressLbl()->text(), "   ");

  auto strip = std::dynamic_pointer_cast<SetoutMediaLoadView>(subviews[4]);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frame(), (graphics::Rect{0, 265, W, 175}));
  EXPECT_EQ(strip->backgroundColor(), graphics::Color::clear());
  EXPECT_EQ(strip->loadType(), SetoutMediaLoadView::photos);
  // The strip works on the tip's own media: an empty photo list from the start.
  EXPECT_EQ(strip->media(), screen->media());
  ASSERT_TRUE(screen->media()->images);
  EXPECT_TRUE(screen->media()->images->empty());
  EXPECT_FALSE(screen->media()->videos);
  EXPECT_FALSE(screen->media()->audio);
  EXPECT_FALSE(loginShown());
}

TEST_F(ComposeScreen, TheDraftPrefillsTheInputsAndLeavingAsksWhetherToKeepIt) {
  // One pass per row. Each pass uses a fresh screen, so a draft stored by one row cannot carry
  // into the next.
  struct Row {
    const char* what;
    Draft before;
    int erased;           // backspaces in the title
    const char* title;    // typed
    const char* content;  // typed
    int button;           // of "是否保存草稿"; -1: no question
    Draft after;
  };
  const Draft none{std::nullopt, std::nullopt};
  // Worked case from the last row: 1 backspace turns 标题 into 标, typing 题二 gives 标题二, and 保存 stores
  // it with the untouched 内容一.
  for (const Row& row : {
           // The stored title has three characters, so three backspaces empty it. With both inputs
           // empty, the screen pops without asking and the earlier draft stays as it was.
           Row{"both emptied: popped at once, the earlier draft kept", {"旧标题", std::nullopt}, 3, "", "", -1,
               {"旧标题", std::nullopt}},
           Row{"blanks count as text; 保存 with an empty text", none, 0, "  ", "", 0, {"  ", ""}},
           Row{"a text alone is asked about too", none, 0, "", "正文", 0, {"", "正文"}},
           Row{"不保存 empties both", {"标题", "内容一"}, 0, "", "", 1, {"", ""}},
           Row{"保存 keeps what the inputs hold", {"标题", "内容一"}, 1, "题二", "", 0, {"标题二", "内容一"}},
       }) {
    SCOPED_TRACE(row.what);
    storeDraft(row.before);
    open();
    // A draft fills what it holds; an input without shows its placeholder.
    EXPECT_EQ(titleField()->text(), row.before.first.value_or(""));
    EXPECT_EQ(contentBox()->text(), row.before.second.value_or(""));
    // The placeholder shows only when no content was stored. An empty stored string would still
    // hide it.
    EXPECT_EQ(contentBox()->placeholderLabel()->isHidden(), row.before.second.has_value());
    // The tap gives the field focus, so the backspaces act like typed ones. typeTitle taps on its
    // own, so no tap is needed when nothing is erased.
    if (row.erased > 0) ASSERT_TRUE(h.tap(titleField()));
    for (int i = 0; i < row.erased; ++i) titleField()->deleteBackward();
    // An empty C string means nothing is typed; testing the first character skips it.
    if (*row.title) ASSERT_TRUE(typeTitle(row.title));
    if (*row.content) ASSERT_TRUE(typeContent(row.content));

    // Calls the back action directly, not through the bar button. advance(1) lets the pop or the
    // alert appear.
    screen->goBackBtnClick();
    h.advance(1);
    if (row.button < 0) {
      EXPECT_FALSE(alert("是否保存草稿"));
    } else {
      auto question = alert("是否保存草稿");
      ASSERT_TRUE(question);
      EXPECT_EQ(question->title(), "");
      EXPECT_EQ(question->buttonTitleAtIndex(0), "保存");
      EXPECT_EQ(question->buttonTitleAtIndex(1), "不保存");
      // While the question is open, the screen stays on top and nothing has been stored yet.
      EXPECT_TRUE(onTop());
      ASSERT_TRUE(answer("是否保存草稿", row.button));
    }
    // Both paths, with or without the question, end with the root back on top.
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(storedDraft(), row.after);
  }
}

TEST_F(ComposeScreen, TheReturnKeyAndATouchBesideTheInputsCloseTheKeyboard) {
  open();
  // The typed return is not inserted. It ends editing, so the box loses focus.
  ASSERT_TRUE(typeContent("第一行\n"));
  EXPECT_EQ(contentBox()->text(), "第一行");
  EXPECT_FALSE(contentBox()->isFirstResponder());
  // Pasted text keeps its line breaks: only a typed return is refused.
  ASSERT_TRUE(h.tap(contentBox()));
  // Inserted text goes in as it is, line breaks included.
  contentBox()->insertText("\n第二行\n第三行");
  EXPECT_EQ(contentBox()->text(), "第一行\n第二行\n第三行");

  ASSERT_TRUE(typeTitle("标题\n"));
  EXPECT_EQ(titleField()->text(), "标题");
  EXPECT_FALSE(titleField()->isFirstResponder());

  ASSERT_TRUE(h.tap(titleField()));
  ASSERT_TRUE(titleField()->isFirstResponder());
  // Between the text and the toolbar lies the screen's own view.
  const graphics::Point gap = screen->view()->convertPointToView({187, 175}, nullptr);
  h.tapAt(gap);
  EXPECT_FALSE(titleField()->isFirstResponder());
}

// However long the text grows, what is typed shows: the box lays out the
// end, where the caret is, and follows it.
TEST_F(ComposeScreen, ALongTextShowsItsEndWhereTheCaretIs) {
  open();
  ASSERT_TRUE(h.tap(contentBox()));
  const std::string sentence = "今天小区的WiFi又断了，物业说要等5G基站修好，APP也打不开，";  // 32 characters
  std::string pasted;
  // 140 copies of the 32-character sentence give 4480 characters.
  for (int i = 0; i < 140; ++i) pasted += sentence;
  contentBox()->insertText(pasted);
  const double before = contentBox()->contentSize().height;
  const std::string last = "最后这几句话写得长一些，好让它们另起一行，读者要看得到。";
  ASSERT_TRUE(h.type(last));
  EXPECT_EQ(contentBox()->shownText(), pasted + last);
  // Growth of more than half a line proves the typed sentence wrapped onto a new line rather than
  // fitting into the last one.
  EXPECT_GT(contentBox()->contentSize().height, before + contentBox()->font().lineHeight() / 2);
  // The offset matching the maximum means the box has scrolled all the way to its end.
  EXPECT_NEAR(contentBox()->contentOffset().y, contentBox()->maximumContentOffset().y, 0.001);

  // Past what any box lays out, the start gives way to the end.
  for (int i = 0; i < 5; ++i) contentBox()->insertText(pasted);
  // Typing after the big pastes makes the box lay its text out again.
  ASSERT_TRUE(h.type("末尾"));
  const std::string& shown = contentBox()->shownText();
  // The cut marker at the start shows that the front of the text was dropped. The check on 164
  // requires that what remains is shaped in full at the box's width.
  EXPECT_TRUE(shown.starts_with(graphics::kCutTextEnd));
  EXPECT_TRUE(shown.ends_with(sentence + "末尾"));
  EXPECT_EQ(graphics::shapedLength(graphics::AttributedText::plain(shown, contentBox()->font()),
                                   {contentBox()->bounds().width(), graphics::kUnlimited}),
            shown.size());
  EXPECT_NEAR(contentBox()->contentOffset().y, contentBox()->maximumContentOffset().y, 0.001);
}

TEST_F(ComposeScreen, TheHiddenMapNamesTheNearestPlaceAndThePlaceRowOpensThePicker) {
  // The setting places the reader at this coordinate. The label is then polled in 0.1-second steps
  // until it names the place.
  foundation::changeSetting("LANXI_LOCATION", "31.234567,121.765432");
  open();
  const auto& label = toolbar()->addressLbl();
  ASSERT_TRUE(h.runUntil([&] {
    h.advance(0.1);
    return label->text() == "岚州市民中心";
  }));
  ASSERT_TRUE(h.tap(label));
  h.advance(1);
  // Tapping the place row presents the picker over the stack. 取消 dismisses it and leaves the label
  // unchanged.
  ASSERT_TRUE(std::dynamic_pointer_cast<SelectAddressMapViewController>(stack->presentedViewController()));
  ASSERT_TRUE(h.tapText("取消"));
  h.advance(1);
  EXPECT_FALSE(stack->presentedViewController());
  EXPECT_EQ(label->text(), "岚州市民中心");
}

TEST_F(ComposeScreen, ARefusedLocationIsToldAndThePlaceStaysBlank) {
  // With location refused, the screen shows its explanation alert. The label keeps the three
  // blanks.
  foundation::changeSetting("LANXI_LOCATION", "denied");
  open();
  ASSERT_TRUE(h.runUntil([&] {
    h.advance(0.1);
    return alert("请在iPhone的“设置-隐私-定位服务”中允许岚汐报事访问你的地理位置", "无法使用地理位置") != nullptr;
  }));
  EXPECT_EQ(toolbar()->addressLbl()->text(), "   ");
}

TEST_F(ComposeScreen, TheLoginShownOnArrivalSendsNothingEvenWithADraft) {
  // Logged out before open() so the login screen appears as the screen arrives.
  reader.loggedOut();
  storeDraft({"草稿标题", "草稿内容"});
  open();
  ASSERT_TRUE(loginShown());
  ASSERT_TRUE(logInThroughTheLoginScreen());
  h.advance(1);
  EXPECT_TRUE(onTop());
  EXPECT_EQ(titleField()->text(), "草稿标题");
  // After logging in, the draft only fills the inputs. No upload token is requested, so nothing is
  // sent.
  EXPECT_TRUE(sim.requestsTo(composetest::kTokenPath).empty());
}

TEST_F(ComposeScreen, ACancelledLoginLeavesTheReaderOnTheScreen) {
  // Cancelling the login closes it without popping the compose screen.
  reader.loggedOut();
  open();
  ASSERT_TRUE(loginShown());
  ASSERT_TRUE(h.tapText("取消"));
  h.advance(1);
  EXPECT_FALSE(loginShown());
  EXPECT_TRUE(onTop());
}

// The tips that sends of an earlier run left on their way, each named in
// the word about them on one short line: by its title, else by its text,
// else as untitled; an entry that cannot be read is not named.
TEST_F(ComposeScreen, TipsCutShortAreNamedByTitleElseTextOnOneShortLine) {
  // Four interrupted sends, told in send order inside one alert. Send 3 has a numeric title, so it
  // cannot be read and is not named. Send 4's 13-character title becomes the draft, and in the
  // alert it is cut to 12 characters plus an ellipsis. Send 2's line break turns into a space.
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString("discloseSendingTips", R"([
      {"run":"x","send":1,"title":"","content":"","generation":0},
      {"run":"x","send":2,"title":"","content":"第一行\n第二行","generation":0},
      {"run":"x","send":3,"title":7,"content":"读不出","generation":0},
      {"run":"x","send":4,"title":"一二三四五六七八九十一二三","content":"内容","generation":0}])");
  defaults.synchronize();
  open();
  const std::string kept = "“一二三四五六七八九十一二…”";
  const std::string word = "上次发布报料时应用已退出，请先在“我的报料”中查看，以免重复发布"
                           "\n（无标题）：已有更新的草稿" + kept + "，本条未保存"
                           "\n“第一行 第二行”：已有更新的草稿" + kept + "，本条未保存"
                           "\n" + kept + "：标题和内容已存为草稿";
  EXPECT_TRUE(alert(word, "报料可能已发布"));
  // All entries share the one alert.
  EXPECT_EQ(alertCount(), 1u);
  // The newest send's title is the one restored into the input.
  EXPECT_EQ(titleField()->text(), "一二三四五六七八九十一二三");
}

// The compose screen on a stack with the app's swipe back.
class ComposeSwipe : public ComposeFixture {
 protected:
  // Replaces the root and the stack built by the base SetUp with an HXNavigationController, so
  // that a pan can pop.
  void SetUp() override {
    ComposeFixture::SetUp();
    root = std::make_shared<BaseViewController>();
    stack = std::make_shared<HXNavigationController>(root);
    h.startRoot(stack);
  }
  // A drag of 150 points to the right, well past the distance that pops.
  void swipe() {
    // From x 40 to x 190 in 10 steps: 150 points.
    h.pan({40, 300}, {190, 300}, 10);
    h.advance(1);
  }
};

TEST_F(ComposeSwipe, OnAFilledScreenItAsksAboutTheDraftAndKeepsEverythingUntilAnswered) {
  struct Row {
    const char* what;
    const char* title;
    const char* content;
    bool video;
    int button;
    Draft after;
  };
  for (const Row& row : {Row{"a title", "标题", "", false, 0, {"标题", ""}},
                         Row{"a text and a video", "", "正文", true, 1, {"", ""}},
                         Row{"a video alone", "", "", true, 1, {"", ""}}}) {
    SCOPED_TRACE(row.what);
    storeDraft({std::nullopt, std::nullopt});
    open();
    if (*row.title) ASSERT_TRUE(typeTitle(row.title));
    if (*row.content) ASSERT_TRUE(typeContent(row.content));
    // Adds the video straight into the tip's media, under key 1, without going through the
    // toolbar.
    if (row.video) screen->media()->videos.emplace(1, media::Asset::withUrl("file:///tmp/clip.mp4", true));
    swipe();
    ASSERT_TRUE(alert("是否保存草稿"));
    // Slid back in place, with everything the reader entered.
    EXPECT_TRUE(onTop());
    // A stack x of 0 shows that the swipe's slide was undone while the question waits.
    EXPECT_EQ(stack->view()->frame().x(), 0);
    EXPECT_EQ(titleField()->text(), row.title);
    EXPECT_EQ(contentBox()->text(), row.content);
    EXPECT_EQ(screen->media()->videoCount(), row.video ? 1 : 0);
    ASSERT_TRUE(answer("是否保存草稿", row.button));
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(storedDraft(), row.after);
  }
}

TEST_F(ComposeSwipe, TheBackButtonAsksAsTheSwipeDoesWhenOnlyAttachmentsWereAdded) {
  struct Row {
    const char* what;
    // A plain function pointer: each row's captureless lambda converts to it.
    void (*attach)(TipMedia&);
  };
  for (const Row& row : {
           Row{"a photo still being made", [](TipMedia& m) { m.images->push_back(std::make_shared<TipPhoto>()); }},
           Row{"a video", [](TipMedia& m) { m.videos.emplace(1, media::Asset::withUrl("file:///tmp/clip.mp4", true)); }},
           Row{"a voice clip", [](TipMedia& m) { m.audio = media::Asset::withUrl("file:///tmp/clip.mp3", true); }},
       }) {
    // Each attachment is tried both ways back, giving six cases in all.
    for (const bool swiped : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (swiped ? ", swiped" : ", back button"));
      storeDraft({std::nullopt, std::nullopt});
      open();
      row.attach(*screen->media());
      if (swiped) swipe();
      else ASSERT_TRUE(tapBack());
      ASSERT_TRUE(alert("是否保存草稿"));
      EXPECT_TRUE(onTop());
      // Exactly one attachment is present, so the question was raised by it alone and not by any
      // text.
      EXPECT_EQ(screen->media()->imageCount() + screen->media()->videoCount() + screen->media()->audioCount(), 1);
      // The draft keeps texts only: what the inputs hold, empty here.
      ASSERT_TRUE(answer("是否保存草稿", 0));
      EXPECT_EQ(stack->topViewController(), root);
      // 保存 stores the empty inputs as empty strings, not as absent values.
      EXPECT_EQ(storedDraft(), (Draft{"", ""}));
    }
  }
}

TEST_F(ComposeSwipe, OnAnEmptyScreenItPopsWithoutAQuestion) {
  // With nothing entered, the swipe pops at once.
  open();
  swipe();
  EXPECT_EQ(alertCount(), 0u);
  EXPECT_EQ(stack->topViewController(), root);
}

}  // namespace
