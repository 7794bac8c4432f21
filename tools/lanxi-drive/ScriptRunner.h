#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewFinder.h"

// Runs a script of reader steps against whatever the windows show, one
// step per line ("#" starts a comment):
//
//   tap text <text> | tap tag <n> | tap at <x> <y>
//   tap placeholder <text> (the text field or view with that placeholder)
//   doubletap text <text> | doubletap tag <n> | doubletap at <x> <y>
//   type <text>            ("\n" in the text is the return key)
//   delete                 (one backspace)
//   keyboard show | keyboard hide
//   pan <x0> <y0> <x1> <y1> [steps]
//   pinch <cx> <cy> <from> <to> [steps]
//   advance <seconds>      (the app's clock only)
//   wait <seconds>         (real time for network answers, then the clock)
//   waitfor <text> [seconds]
//   expect <text>          (fails unless the text shows)
//   expect-part <text>     (fails unless a shown text holds it, line breaks and all)
//   expect-not <text>      (fails while the text shows)
//   scrollto <text>        (scrolls until it shows; see ScrollSearch.h)
//   screenshot <file.png>  (once what shows is drawn whole: ui::captureScreenWhole)
//   dump <file.json | ->
//   <any other step the extension takes> (see ScriptRunner::Extension)
//
// Coordinates are screen points; texts are the rest of the line.
class ScriptRunner {
 public:
  // Steps of the program's own (the app's test screens and widgets): true
  // when the command is the extension's, with `error` set on failure.
  using Extension = std::function<bool(const std::string& command, const std::string& rest, std::string& error)>;

  ScriptRunner(std::ostream& report, std::ostream& out, Extension extension = {})
      : report_(report), out_(out), extension_(std::move(extension)) {}

  // Stops at the first step that fails; returns its line number, or 0.
  int run(std::istream& script);
  // One step; on failure `error` says why.
  bool step(const std::string& line, std::string& error);

 private:
  bool tapTarget(const std::string& how, const std::string& rest, int taps, std::string& error);

  std::ostream& report_;
  std::ostream& out_;
  Extension extension_;
  ui::ViewFinder finder_;
  ui::TouchSynthesizer fingers_;
};
