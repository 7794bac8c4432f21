#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace foundation {

// The one log function: plain lines, no levels. Lines go to stderr unless
// LANXI_LOG is "0", and to every live LogCapture.
void log(const std::string& line);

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
