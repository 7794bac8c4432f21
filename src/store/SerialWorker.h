#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs tasks one after another, in the order they were given, on one thread
// of its own, so writes handed over from many threads land in that order.
class SerialWorker {
 public:
  SerialWorker();
  // Runs what is still queued, then ends the thread.
  ~SerialWorker();
  // The same, for a worker that is never destroyed; a task given later runs
  // on the thread that gives it.
  void finish();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void enqueue(std::function<void()> task);
  // Blocks until every task given so far has run. Not from a task itself.
  void waitUntilIdle();

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
