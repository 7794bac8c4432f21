/*
 * Pushes a RecordViewController over a base screen inside an AppHarness and drives it with taps,
 * harness time and pops. Each of the screen's start, stop and finish blocks appends its name to
 * calls. The fixture pushes one screen when it is built, and push() replaces screen with a fresh
 * one. The tests check the idle and recording layouts, and the clock and blinking dot that run on
 * harness time. They also check that leaving by back, by a pop or by finish stops the clock and
 * runs each block the expected number of times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "publish/RecordViewController.h"
#include "publish/ScreenParts.h"
#include "shell/BaseViewController.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"

namespace {

// The recorder pushed over a screen, as the compose screen pushes it, with
// blocks that write down what the screen asked of the recording.
class RecordViewControllerTest : public ::testing::Test {
 protected:
  RecordViewControllerTest() {
    nav = h.start(std::make_shared<BaseViewController>());
    push();
  }

  void push() {
    screen = std::make_shared<RecordViewController>();
    // Each block only appends its word, so a test compares the exact order and count of blocks the
    // screen ran, such as start then stop after a discard.
    screen->setStartRecordBlock([this] { calls.push_back("start"); });
    screen->setStopRecordBlock([this] { calls.push_back("stop"); });
    screen->setFinishRecordBlock([this] { calls.push_back("finish"); });
    nav->pushViewController(screen, false);
  }

  // One record button both starts and discards, so tests tap it repeatedly to alternate. This
  // returns false if the harness could not tap it.
  bool tapRecord() { return h.tap(parts::recordButton(*screen)); }
  // The finish button is found by its background image name anywhere the harness searches, so this
  // returns null until the screen has added one.
  std::shared_ptr<ui::Button> finishButton() const {
    return h.find<ui::Button>(
        [](const ui::Button& b) { return b.currentBackgroundImage().name() == "recordfinish"; });
  }
  std::shared_ptr<ui::View> backButton() const { return screen->navigationItem()->leftBarButtonItem()->customView(); }
  // Clear is the dot's off state. The on state is checked against the colour fb5555.
  bool dotIsClear() const { return parts::recordingDot(*screen)->backgroundColor() == graphics::Color::clear(); }

  harness::AppHarness h;
  std::shared_ptr<RecordViewController> screen;
  std::shared_ptr<ui::NavigationController> nav;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(RecordViewControllerTest, BeforeTheFirstStartOnlyTheButtonAndTheHintShow) {
  auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "录音");
  // 375 × 667: the button centred above the middle of the screen below the bars.
  EXPECT_EQ(parts::recordButton(*screen)->frame(), (graphics::Rect{87.5, 201.5, 200, 200}));
  EXPECT_EQ(parts::recordButton(*screen)->currentBackgroundImage().name(), "record");
  EXPECT_EQ(parts::recordHint(*screen)->frame(), (graphics::Rect{0, 421.5, 375, 20}));
  EXPECT_TRUE(h.findText("点击录音"));
  EXPECT_FALSE(parts::recordingPanel(*screen));
  EXPECT_FALSE(finishButton());

  // The first tap runs only the start block, swaps the button to its recording image, drops the
  // hint and brings up the REC panel.
  ASSERT_TRUE(tapRecord());
  EXPECT_EQ(calls, (Calls{"start"}));
  EXPECT_EQ(parts::recordButton(*screen)->currentBackgroundImage().name(), "recording");
  EXPECT_FALSE(h.findText("点击录音"));
  EXPECT_TRUE(h.findText("REC"));
  EXPECT_EQ(screen->timeLab()->frame(), (graphics::Rect{0, 55, 375, 42}));
  EXPECT_EQ(screen->timeLab()->textColor(), getColor("acacac"));
  EXPECT_EQ(parts::recordingDot(*screen)->frame(), (graphics::Rect{169.5, 26, 13, 13}));
  auto finish = finishButton();
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->frame(), (graphics::Rect{20, 368.5, 90, 90}));
  // The finish button hangs on the screen's own view rather than inside the recording panel, so
  // hiding the panel leaves it in place.
  EXPECT_EQ(finish->superview(), screen->view().get());
}

TEST_F(RecordViewControllerTest, TheClockCountsMinutesAndSecondsFromTheStart) {
  ASSERT_TRUE(tapRecord());
  const std::pair<int, const char*> readings[] = {{0, "00:00"}, {9, "00:09"}, {10, "00:10"}, {65, "01:05"},
                                                  {600, "10:00"}};
  // Time advances by the difference from the previous reading, so seconds stays the total since
  // the start. For example, the reading at 65 seconds shows 01:05 (one minute, five seconds).
  int at = 0;
  for (auto [seconds, text] : readings) {
    h.advance(seconds - at);
    at = seconds;
    EXPECT_EQ(screen->timeLab()->text(), text) << seconds;
  }
}

TEST_F(RecordViewControllerTest, TheDotIsClearInTheFirstHalfOfEachSecond) {
  ASSERT_TRUE(tapRecord());
  // Each pass spends 0.4 + 0.2 + 0.4 = 1 second, so every check lands at the same point within a
  // whole second: off at 0.0 and 0.4, on at 0.6.
  for (int second = 0; second < 3; ++second) {
    SCOPED_TRACE(second);
    EXPECT_TRUE(dotIsClear());
    h.advance(0.4);
    EXPECT_TRUE(dotIsClear());
    h.advance(0.2);
    EXPECT_EQ(parts::recordingDot(*screen)->backgroundColor(), getColor("fb5555"));
    h.advance(0.4);
  }
}

TEST_F(RecordViewControllerTest, StartDiscardStartRestartsTheClockAndTheBlink) {
  ASSERT_TRUE(tapRecord());
  h.advance(3.2);
  EXPECT_EQ(screen->timeLab()->text(), "00:03");

  // The second tap discards the recording, which runs the stop block. The clock keeps showing
  // 00:03 and no longer advances, as the extra two seconds prove.
  ASSERT_TRUE(tapRecord());
  EXPECT_EQ(calls, (Calls{"start", "stop"}));
  EXPECT_TRUE(parts::recordingPanel(*screen)->isHidden());
  EXPECT_TRUE(h.findText("点击录音"));
  EXPECT_EQ(parts::recordButton(*screen)->currentBackgroundImage().name(), "record");
  EXPECT_TRUE(finishButton());  // stays after a discard
  h.advance(2);
  EXPECT_EQ(screen->timeLab()->text(), "00:03");

  ASSERT_TRUE(tapRecord());
  EXPECT_EQ(calls, (Calls{"start", "stop", "start"}));
  EXPECT_FALSE(parts::recordingPanel(*screen)->isHidden());
  // A new start resets the text to 00:00 before any tick arrives.
  EXPECT_EQ(screen->timeLab()->text(), "00:00");
  EXPECT_TRUE(screen->isrecording());
  // A restart within a second leaves no blink of the old clock behind.
  ASSERT_TRUE(tapRecord());
  ASSERT_TRUE(tapRecord());
  h.advance(0.45);
  EXPECT_TRUE(dotIsClear());
  // After 0.45 + 0.6 = 1.05 seconds the clock reads 00:01 and no more, so only one timer is
  // counting after the quick stop and start.
  h.advance(0.6);
  EXPECT_EQ(screen->timeLab()->text(), "00:01");
}

TEST_F(RecordViewControllerTest, BackDuringARecordingDiscardsItOnceAndStopsTheClock) {
  ASSERT_TRUE(tapRecord());
  // 2.2 seconds leaves the clock at 00:02 when back is tapped.
  h.advance(2.2);
  ASSERT_TRUE(h.tap(backButton()));
  EXPECT_EQ(calls, (Calls{"start", "stop"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  // The count and the dot state are snapshotted here. If both are unchanged five seconds later,
  // the timer stopped with the pop, and calls shows that stop ran only once.
  const int seconds = screen->seconds();
  const bool clear = dotIsClear();
  h.advance(5);
  EXPECT_EQ(screen->seconds(), seconds);
  EXPECT_EQ(screen->timeLab()->text(), "00:02");
  EXPECT_EQ(dotIsClear(), clear);
  EXPECT_EQ(calls, (Calls{"start", "stop"}));
}

TEST_F(RecordViewControllerTest, LeavingWhileIdleCallsNoBlock) {
  ASSERT_TRUE(tapRecord());
  // The second tap has already discarded the recording, so back finds nothing running and adds no
  // second stop.
  ASSERT_TRUE(tapRecord());
  ASSERT_TRUE(h.tap(backButton()));
  EXPECT_EQ(calls, (Calls{"start", "stop"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(RecordViewControllerTest, APopByOtherMeansDiscardsARunningRecordingToo) {
  ASSERT_TRUE(tapRecord());
  nav->popViewControllerAnimated(true);  // as the swipe back pops
  // The stop block runs even though the back button was never tapped.
  h.advance(1);
  EXPECT_EQ(calls, (Calls{"start", "stop"}));
  const int seconds = screen->seconds();
  h.advance(3);
  EXPECT_EQ(screen->seconds(), seconds);
}

TEST_F(RecordViewControllerTest, FinishCallsTheFinishBlockAndPopsWhetherOrNotARecordingRuns) {
  for (bool discardFirst : {false, true}) {
    SCOPED_TRACE(discardFirst);
    calls.clear();
    // The first pass popped its screen, so the second pass pushes a fresh one and clears calls so
    // that only the new screen's blocks are counted.
    if (discardFirst) push();
    ASSERT_TRUE(tapRecord());
    h.advance(1.5);
    if (discardFirst) ASSERT_TRUE(tapRecord());
    ASSERT_TRUE(h.tap(finishButton()));
    h.advance(0.5);  // the slide back
    EXPECT_EQ(calls, discardFirst ? (Calls{"start", "stop", "finish"}) : (Calls{"start", "finish"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    const int seconds = screen->seconds();
    h.advance(3);
    EXPECT_EQ(screen->seconds(), seconds);
  }
}

}  // namespace
