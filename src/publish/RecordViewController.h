#pragma once
#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "shell/BaseViewController.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

// The screen "录音": a record button that starts and discards a recording,
// a clock of the seconds with a red dot blinking beside "REC", and, once a
// recording has started, a finish button. It holds no audio: what each
// press means is the owner's three blocks, all set before it is pushed.
class RecordViewController : public BaseViewController {
 public:
  using Block = std::function<void()>;

  RecordViewController() = default;
  ~RecordViewController() override;

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  // A recording still running is discarded before the screen goes.
  void goBackBtnClick() override;

  void createRecordImg();
  void recordBtnClick(ui::Button* sender);
  void finishBtn(ui::Button* sender);
  void timerFired();
  void changeRedColor();

  const Block& startRecordBlock() const { return startRecordBlock_; }
  void setStartRecordBlock(Block block) { startRecordBlock_ = std::move(block); }
  const Block& stopRecordBlock() const { return stopRecordBlock_; }
  void setStopRecordBlock(Block block) { stopRecordBlock_ = std::move(block); }
  const Block& finishRecordBlock() const { return finishRecordBlock_; }
  void setFinishRecordBlock(Block block) { finishRecordBlock_ = std::move(block); }

  // Made at the first start, with the clock and the red dot.
  const std::shared_ptr<ui::Label>& timeLab() const { return timeLab_; }
  int seconds() const { return seconds_; }
  bool isrecording() const { return isrecording_; }

 private:
  void startRecording();
  void discardRecording();
  void createRecordingPanel();
  void startClock();
  void stopClock();
  // The screen is going: the clock stops and a running recording is
  // discarded, so the microphone is never left on behind the reader.
  void leave();
  static void call(const Block& block);

  std::shared_ptr<ui::Button> recordBtn_;
  std::shared_ptr<ui::Label> clickRecordLab_;
  std::shared_ptr<ui::View> recordIngView_;
  std::shared_ptr<ui::Label> timeLab_;
  std::shared_ptr<ui::View> recordIngRedView_;
  foundation::TimerId timer_ = 0;
  foundation::TimerId blinkTimer_ = 0;
  int seconds_ = 0;
  bool isrecording_ = false;
  Block startRecordBlock_;
  Block stopRecordBlock_;
  Block finishRecordBlock_;
};
