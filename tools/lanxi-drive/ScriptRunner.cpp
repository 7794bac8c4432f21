/*
 * Runs a driver script one line at a time, skipping blank lines and lines starting with "#". Each
 * line's first word picks a step: taps found by text, placeholder, tag or position, typing,
 * gestures, waits, checks of what shows, screenshots and screen dumps; any other word goes to the
 * extension, if one is set. The first failing step writes its line number, text and error to the
 * report and stops the run; every passing step writes "ok". Steps that change or read the screen
 * call TouchSynthesizer::pass before they finish.
 */
#include "lanxi-drive/ScriptRunner.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "lanxi-drive/ScrollSearch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewTreeDump.h"

namespace {

std::string trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  // A line of only spaces, tabs and carriage returns gives an empty string.
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The first word, and the rest of the line after it.
std::pair<std::string, std::string> split(const std::string& line) {
  const std::string text = trim(line);
  const auto space = text.find_first_of(" \t");
  if (space == std::string::npos) return {text, {}};
  // " tap  text OK " gives "tap" and "text OK"; the rest is trimmed again, so runs of spaces after
  // the command go.
  return {text.substr(0, space), trim(text.substr(space))};
}

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by "n" becomes a newline; any other backslash is kept as written.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Reads `count` numbers and an optional whole number after them.
bool numbers(const std::string& text, double* values, int count, int* optional = nullptr) {
  std::istringstream in(text);
  for (int i = 0; i < count; ++i)
    if (!(in >> values[i])) return false;
  // A failed read leaves *optional as the caller set it, so pan and pinch keep ten steps when none
  // is given; text after the numbers is ignored.
  if (optional) in >> *optional;
  return true;
}

std::string placeholderOf(const ui::View& view) {
  if (auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->placeholder();
  if (auto* text = dynamic_cast<const ui::PlaceholderTextView*>(&view)) return text->placeholder();
  return {};
}

// Flushed here, so that a full disk or a pipe whose reader has gone fails
// the step rather than a later flush that nobody checks.
bool writeWhole(std::ostream& out, const std::string& text) {
  out << text;
  out.flush();
  return out.good();
}

foundation::Duration seconds(double s) {
  // Seconds as a double, converted to the run loop's duration type by duration_cast.
  return std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(s));
}

}  // namespace

int ScriptRunner::run(std::istream& script) {
  std::string line;
  // Numbers count every line, blank and comment lines too, so the number returned is the failing
  // line's place in the file; 0 means every step passed.
  for (int number = 1; std::getline(script, line); ++number) {
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    std::string error;
    if (!step(text, error)) {
      report_ << "line " << number << ": " << text << ": " << error << "\n";
      return number;
    }
    report_ << "ok  " << text << "\n";
  }
  return 0;
}

bool ScriptRunner::tapTarget(const std::string& how, const std::string& rest, int taps, std::string& error) {
  std::shared_ptr<ui::View> view;
  if (how == "text") {
    view = finder_.byText(rest);
  } else if (how == "placeholder") {
    // An empty placeholder never matches, so "tap placeholder" with no text finds nothing.
    view = finder_.first([&](const ui::View& v) { return !rest.empty() && placeholderOf(v) == rest; });
  } else if (how == "tag") {
    // atoi gives 0 for text that is not a number, so "tap tag x" looks for tag 0.
    view = finder_.byTag(std::atoi(rest.c_str()));
  } else if (how == "at") {
    double xy[2];
    if (!numbers(rest, xy, 2)) return error = "expected: tap at <x> <y>", false;
    // Taps at screen coordinates with no check of what lies there.
    fingers_.tap({xy[0], xy[1]}, taps);
    return true;
  } else {
    return error = "expected: text <text>, placeholder <text> or tag <n>", false;
  }
  if (!view) return error = "nothing shows it", false;
  const graphics::Point centre = ui::TouchSynthesizer::screenCenter(*view);
  // When the view does not take touches at its centre, the error names the view hit there or says
  // nothing there takes touches.
  if (!ui::TouchSynthesizer::reaches(*view)) {
    auto hit = ui::TouchSynthesizer::hitView(centre);
    return error = hit ? "covered by " + ui::ViewFinder::pathOf(*hit) : "it takes no touches", false;
  }
  fingers_.tap(centre, taps);
  return true;
}

bool ScriptRunner::step(const std::string& line, std::string& error) {
  const auto [command, rest] = split(line);
  if (command == "tap" || command == "doubletap") {
    auto [how, target] = split(rest);
    return tapTarget(how, target, command == "tap" ? 1 : 2, error);
  }
  if (command == "type") {
    const bool typed = ui::Keyboard::shared().type(unescape(rest));
    ui::TouchSynthesizer::pass(0);
    // The typed || (error = ..., false) form returns true, or false with the error set.
    return typed || (error = "nothing takes typing", false);
  }
  if (command == "delete") {
    const bool deleted = ui::Keyboard::shared().deleteBackward();
    ui::TouchSynthesizer::pass(0);
    return deleted || (error = "nothing takes typing", false);
  }
  if (command == "keyboard") {
    if (rest == "show") ui::Keyboard::shared().show();
    else if (rest == "hide") ui::Keyboard::shared().hide();
    else return error = "expected: keyboard show|hide", false;
    ui::TouchSynthesizer::pass(0);
    return true;
  }
  if (command == "pan" || command == "pinch") {
    double v[4];
    int steps = 10;
    if (!numbers(rest, v, 4, &steps)) return error = "expected four numbers and optional steps", false;
    if (command == "pan") fingers_.pan({v[0], v[1]}, {v[2], v[3]}, steps);
    else fingers_.pinch({v[0], v[1]}, v[2], v[3], steps);
    return true;
  }
  if (command == "advance" || command == "wait") {
    double s = 0;
    if (!numbers(rest, &s, 1) || s < 0) return error = "expected seconds", false;
    // wait runs the main run loop for the whole time with a condition that never holds, then
    // passes the same time; advance only passes it.
    if (command == "wait") foundation::RunLoop::main().runUntil([] { return false; }, seconds(s));
    ui::TouchSynthesizer::pass(s);
    return true;
  }
  if (command == "waitfor") {
    // The timeout, when given, is the last word.
    double timeout = 10;
    std::string text = rest;
    // "waitfor Done 5" waits five seconds for "Done", but "waitfor Step 2" also waits two seconds
    // for "Step"; a last word of zero or below stays part of the text.
    if (const auto space = rest.find_last_of(' '); space != std::string::npos) {
      char* end = nullptr;
      const double value = std::strtod(rest.c_str() + space + 1, &end);
      if (end && *end == '\0' && value > 0) {
        timeout = value;
        text = trim(rest.substr(0, space));
      }
    }
    const bool shown = foundation::RunLoop::main().runUntil(
        [&] {
          // Each poll passes zero time before looking for the text.
          ui::TouchSynthesizer::pass(0);
          return finder_.byText(text) != nullptr;
        },
        seconds(timeout));
    return shown || (error = "did not show in time", false);
  }
  if (command == "expect" || command == "expect-not" || command == "expect-part") {
    if (rest.empty()) return error = "expected a text", false;
    ui::TouchSynthesizer::pass(0);
    const auto holds = [&part = rest](const ui::View& v) {
      return ui::ViewFinder::text(v).find(part) != std::string::npos;
    };
    // expect-part looks for any view whose text holds the given part; expect and expect-not look
    // for the whole text as byText finds it.
    const bool shown = command == "expect-part" ? finder_.first(holds) != nullptr : finder_.byText(rest) != nullptr;
    if (command == "expect-not") return !shown || (error = "it shows", false);
    return shown || (error = "does not show", false);
  }
  if (command == "scrollto") return scrollUntilShown(finder_, rest, error);
  if (command == "screenshot") {
    if (rest.empty()) return error = "expected a file name", false;
    return ui::writeScreenshot(rest) || (error = "cannot write " + rest, false);
  }
  if (command == "dump") {
    const std::string json = ui::dumpScreen().dump(2) + "\n";
    // No name or "-" writes the dump to the runner's output stream instead of a file.
    if (rest.empty() || rest == "-") return writeWhole(out_, json) || (error = "cannot write standard output", false);
    std::ofstream file(rest);
    return writeWhole(file, json) || (error = "cannot write " + rest, false);
  }
  if (extension_) {
    error.clear();
    const bool taken = extension_(command, rest, error);
    ui::TouchSynthesizer::pass(0);
    // A taken step fails when the extension set an error; a step it does not take ends as "unknown
    // step", replacing any error it set.
    if (taken) return error.empty();
  }
  error = "unknown step";
  return false;
}
