/*
 * Tracks the memory of this process plus its child processes named lanxi-page, read from /proc. A
 * sampler thread, started on first use, sums their resident sizes every 5 ms and keeps the
 * highest; resetPeak restarts that sum and the kernel's own high-water mark, and peakMegabytes
 * reports the larger of the two.
 */
#include "support/PeakMemory.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <future>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/ProcessEnd.h"

namespace benchsupport {

namespace {

// A field of /proc/<pid>/status, in MB; 0 when it cannot be read.
double statusMegabytes(const std::string& pid, const char* field) {
  std::ifstream status("/proc/" + pid + "/status");
  const std::string name = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    // Status figures are in kB, so "VmRSS:  204800 kB" reads as 200 MB; stod stops at the unit.
    if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) / 1024;
  }
  return 0;
}

}  // namespace

std::vector<std::string> pageProcesses() {
  std::vector<std::string> pages;
  std::error_code error;
  // Each thread's children file lists only the children that thread started, so every task is
  // read; an unreadable directory gives no pages instead of throwing.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream children(task.path() / "children");
    for (std::string child; children >> child;) {
      std::ifstream comm("/proc/" + child + "/comm");
      std::string name;
      if (std::getline(comm, name) && name == "lanxi-page") pages.push_back(child);
    }
  }
  return pages;
}

namespace {

double pagesOnly() {
  double megabytes = 0;
  for (const std::string& page : pageProcesses()) megabytes += statusMegabytes(page, "VmRSS");
  return megabytes;
}

// The process's memory and its pages' processes', now.
double familyMegabytes() { return statusMegabytes("self", "VmRSS") + pagesOnly(); }

struct Sampler {
  std::mutex mutex;
  double peak = 0;
  std::atomic<bool> stop{false};
  std::thread thread;
  clockid_t clock{};

  Sampler() {
    std::promise<clockid_t> started;
    auto known = started.get_future();
    thread = std::thread([this, started = std::move(started)]() mutable {
      clockid_t own{};
      pthread_getcpuclockid(pthread_self(), &own);
      started.set_value(own);
      while (!stop) {
        const double now = familyMegabytes();
        {
          std::lock_guard lock(mutex);
          if (now > peak) peak = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    // Waits for the thread's CPU clock id, which samplingCpuSeconds reads.
    clock = known.get();
    foundation::atProcessEnd([this] {
      stop = true;
      thread.join();
    });
  }
};

Sampler& sampler() {
  // Never deleted, so it outlives static destruction; its thread is stopped and joined through
  // atProcessEnd.
  static auto* made = new Sampler;
  return *made;
}

}  // namespace

double peakMegabytes() {
  Sampler& s = sampler();
  std::lock_guard lock(s.mutex);
  // VmHWM catches this process's peaks shorter than the 5 ms sampling gap; the pages' peaks are
  // seen only by sampling.
  return std::max(s.peak, statusMegabytes("self", "VmHWM"));
}

double currentMegabytes() { return familyMegabytes(); }

double pagesMegabytes() { return pagesOnly(); }

double samplingCpuSeconds() {
  timespec spent{};
  clock_gettime(sampler().clock, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}

void resetPeak() {
  // Writing 5 resets this process's VmHWM to its current resident size, so the next peak counts
  // from now.
  std::ofstream("/proc/self/clear_refs") << "5";
  Sampler& s = sampler();
  std::lock_guard lock(s.mutex);
  s.peak = familyMegabytes();
}

}  // namespace benchsupport
