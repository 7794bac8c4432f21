#include "platform/web/IdleWatch.h"

namespace web {

IdleWatch::Seen IdleWatch::seen(std::string_view threadStates, std::chrono::milliseconds cpu) {
  return {threadStates.find_first_of("RD") != std::string_view::npos, cpu};
}

void IdleWatch::restart(Clock::time_point now, std::chrono::nanoseconds watcherCpu) {
  last_ = now;
  watcherCpu_ = watcherCpu;
  cpuSeen_.reset();
  idleFor_ = Clock::duration(0);
}

bool IdleWatch::look(Clock::time_point now, std::chrono::nanoseconds watcherCpu, const Seen& seen) {
  const Clock::duration gap = now - last_;
  // A watcher that did not run between its looks saw nothing of the
  // process meanwhile: the time is the machine's, not the process's.
  const bool watched = watcherCpu > watcherCpu_ && gap <= kLongestCounted;
  last_ = now;
  watcherCpu_ = watcherCpu;
  if (seen.awake || seen.cpu != cpuSeen_) {
    cpuSeen_ = seen.cpu;
    idleFor_ = Clock::duration(0);
    return false;
  }
  if (watched) idleFor_ += gap;
  return idleFor_ > deadline_;
}

}  // namespace web
