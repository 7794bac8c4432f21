#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// A screen that writes its life-cycle calls, as "name.call", to a log
// shared by the screens of one test.
class ViewControllerRecorder : public ui::ViewController {
 public:
  using Log = std::vector<std::string>;

  ViewControllerRecorder(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}

  void viewDidLoad() override { add("didLoad"); }
  void viewWillAppear(bool) override { add("willAppear"); }
  // Appeared means in a window; anything else is a container's fault.
  void viewDidAppear(bool) override { add(view()->window() ? "didAppear" : "didAppear-offscreen"); }
  void viewWillDisappear(bool) override { add("willDisappear"); }
  void viewDidDisappear(bool) override { add("didDisappear"); }
  void didReceiveMemoryWarning() override { add("memoryWarning"); }

 private:
  void add(const std::string& call) { log_->push_back(name_ + "." + call); }

  std::string name_;
  std::shared_ptr<Log> log_;
};

// Takes what the log holds and empties it.
inline std::vector<std::string> drain(const std::shared_ptr<ViewControllerRecorder::Log>& log) {
  auto calls = *log;
  log->clear();
  return calls;
}
