#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace foundation {
namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}

bool toStderr() {
  const char* v = std::getenv("LANXI_LOG");
  return !(v && std::strcmp(v, "0") == 0);
}

}  // namespace

void log(const std::string& line) {
  if (toStderr()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::lock_guard lock(registryMutex());
  for (LogCapture* c : captures()) c->add(line);
}

LogCapture::LogCapture() {
  std::lock_guard lock(registryMutex());
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(registryMutex());
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::add(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace foundation
