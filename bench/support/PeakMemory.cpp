#include "support/PeakMemory.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/ProcessEnd.h"

namespace benchsupport {

namespace {

// A field of /proc/<pid>/status, in MB; 0 when it cannot be read.
double statusMegabytes(const std::string& pid, const char* field) {
  std::ifstream status("/proc/" + pid + "/status");
  const std::string name = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) / 1024;
  }
  return 0;
}

// The process's memory and its children's (each thread lists those it
// started), now.
double familyMegabytes() {
  double megabytes = statusMegabytes("self", "VmRSS");
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream children(task.path() / "children");
    for (std::string child; children >> child;) megabytes += statusMegabytes(child, "VmRSS");
  }
  return megabytes;
}

struct Sampler {
  std::mutex mutex;
  double peak = 0;
  std::atomic<bool> stop{false};
  std::thread thread;

  Sampler() {
    thread = std::thread([this] {
      while (!stop) {
        const double now = familyMegabytes();
        {
          std::lock_guard lock(mutex);
          if (now > peak) peak = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    foundation::atProcessEnd([this] {
      stop = true;
      thread.join();
    });
  }
};

Sampler& sampler() {
  static auto* made = new Sampler;
  return *made;
}

}  // namespace

double peakMegabytes() {
  Sampler& s = sampler();
  std::lock_guard lock(s.mutex);
  return std::max(s.peak, statusMegabytes("self", "VmHWM"));
}

void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  Sampler& s = sampler();
  std::lock_guard lock(s.mutex);
  s.peak = familyMegabytes();
}

}  // namespace benchsupport
