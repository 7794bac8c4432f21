#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace foundation {

struct Notification {
  std::string name;
  std::any object;
  const void* sender = nullptr;
};

// Named notifications delivered synchronously on the posting thread.
class NotificationCenter {
 public:
  using Token = std::uint64_t;
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // The handler runs while the observer lives and is dropped once it is gone
  // (an empty observer keeps it until removeObserver(token)). A non-null
  // sender limits it to posts from that sender. Handlers may add or remove
  // observers and post while they run; one removed during a post is not
  // called afterwards.
  Token addObserver(std::weak_ptr<const void> observer, const std::string& name,
                    Handler handler, const void* sender = nullptr);
  void removeObserver(Token token);
  // Every registration of the observer (the pointer its shared_ptr holds).
  void removeObserver(const void* observer);

  void post(const Notification& notification);
  void post(const std::string& name, std::any object = {}, const void* sender = nullptr);

 private:
  struct Entry {
    Token token;
    std::weak_ptr<const void> observer;
    bool expires;  // false for an empty observer, which never goes away by itself
    const void* observerAddress;
    std::string name;
    const void* sender;
    std::shared_ptr<Handler> handler;
  };
  bool isRegistered(Token token) const;

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
};

}  // namespace foundation
