/*
 * Drives a search bar in a harness app to check which delegate calls typing, the search key and
 * the cancel button make, and in what order. The recorder logs each call as a string. Both
 * should-calls return true, so editing is never refused. Its didBegin shows an animated cancel
 * button titled 取消, and its search click resigns focus and hides that button again. take() hands
 * over the log and empties it, so each check sees only the calls made since the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"

using graphics::Rect;
using Calls = std::vector<std::string>;

namespace {

class SearchRecorder : public ui::SearchBarDelegate {
 public:
  bool searchBarShouldBeginEditing(ui::SearchBar&) override { return add("shouldBegin"); }
  void searchBarTextDidBeginEditing(ui::SearchBar& bar) override {
    add("didBegin");
    bar.setShowsCancelButton(true, true);
    bar.setCancelButtonTitle("取消");
  }
  bool searchBarShouldEndEditing(ui::SearchBar&) override { return add("shouldEnd"); }
  void searchBarTextDidEndEditing(ui::SearchBar&) override { add("didEnd"); }
  void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { add("change " + text); }
  void searchBarSearchButtonClicked(ui::SearchBar& bar) override {
    add("search " + bar.text());
    bar.resignFirstResponder();
    bar.setShowsCancelButton(false, true);
  }
  void searchBarCancelButtonClicked(ui::SearchBar& bar) override {
    add("cancel");
    bar.resignFirstResponder();
  }

  // std::exchange returns the calls so far and leaves calls empty.
  Calls take() { return std::exchange(calls, {}); }
  Calls calls;

 private:
  bool add(const std::string& call) {
    calls.push_back(call);
    return true;
  }
};

}  // namespace

TEST(SearchBar, TypingSearchingAndCancellingReachTheDelegate) {
  harness::AppHarness app(harness::kScreen320x480);
  auto screen = std::make_shared<ui::ViewController>();
  auto bar = std::make_shared<ui::SearchBar>();
  auto recorder = std::make_shared<SearchRecorder>();
  bar->setPlaceholder("搜索报料");
  bar->setDelegate(recorder);
  bar->setFrame({0, 0, 320, 0});
  // The frame's height starts at 0; sizeToFit keeps the 320 width and gives the bar kHeight.
  bar->sizeToFit();
  EXPECT_EQ(bar->frame(), Rect(0, 0, 320, ui::SearchBar::kHeight));
  screen->view()->addSubview(bar);
  app.start(screen);
  EXPECT_EQ(app.findText("搜索报料"), bar->searchField()->placeholderLabel());
  // This is the field's width before the cancel button shows, compared again once the button is
  // hidden.
  const double fullWidth = bar->searchField()->frame().width();

  // A tap on the bar focuses its field; the delegate shows the cancel button.
  ASSERT_TRUE(app.tap(bar));
  EXPECT_TRUE(bar->isFirstResponder());
  EXPECT_TRUE(bar->showsCancelButton());
  EXPECT_EQ(app.findText("取消"), bar->cancelButton()->titleLabel());
  // While the cancel button shows, the field shrinks so that it ends left of the button.
  EXPECT_LT(bar->searchField()->frame().maxX(), bar->cancelButton()->frame().x());
  // This lets the 0.25 s cancel-button animation run before typing.
  app.advance(0.25);

  app.type("暴雨");
  EXPECT_TRUE(bar->searchField()->isClearButtonShown());
  EXPECT_TRUE(app.screenshot(app.home() + "/editing.png"));  // caret, clear button and all draw
  // A newline acts as the search key. The delegate's resign then produces shouldEnd and didEnd
  // after the search call.
  app.type("\n");
  // Typing gives one change call per character: "暴", then "暴雨".
  EXPECT_EQ(recorder->take(), (Calls{"shouldBegin", "didBegin", "change 暴", "change 暴雨", "search 暴雨", "shouldEnd",
                                     "didEnd"}));
  EXPECT_FALSE(bar->isFirstResponder());
  EXPECT_FALSE(bar->showsCancelButton());
  EXPECT_EQ(app.findText("取消"), nullptr);
  EXPECT_EQ(bar->searchField()->frame().width(), fullWidth);
  EXPECT_EQ(bar->text(), "暴雨");

  // Cancel: the delegate ends the editing; text set in code is not typing.
  bar->setText("");
  ASSERT_TRUE(app.tap(bar->searchField()));
  app.advance(0.25);
  ASSERT_TRUE(app.tapText("取消"));
  EXPECT_EQ(recorder->take(), (Calls{"shouldBegin", "didBegin", "cancel", "shouldEnd", "didEnd"}));
  EXPECT_FALSE(bar->isFirstResponder());
}
