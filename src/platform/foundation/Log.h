#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace foundation {

// The one log function: plain lines, no levels. Lines go to stderr unless
// LANXI_LOG is "0", and to every live LogCapture.
void log(const std::string& line);

// A value from outside, fit for a log line: control characters (new lines
// included) escaped, so it cannot forge lines of its own.
std::string escapedForLog(std::string_view text);

// A JSON value by its shape only, never its contents: an object's keys
// (escaped) with what they hold, a list's length, a text's length in bytes,
// a number, flag or null by its kind. Payloads may carry a reader's data.
std::string describeForLog(const Json& value);

// Collects the lines logged while it lives (from any thread); tests read them.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& fragment) const;

 private:
  friend void log(const std::string&);
  void add(const std::string& line);
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace foundation
