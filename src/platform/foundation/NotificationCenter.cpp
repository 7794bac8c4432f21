/*
 * Keeps a list of registrations under one mutex, each holding a token, a weak observer, a name, an
 * optional sender filter and a shared handler. post first drops entries whose observer has died,
 * then copies the matching entries out under the lock and calls their handlers with it released.
 * Before each call it checks again that the observer lives and the token is still registered, so a
 * removal made by an earlier handler takes effect within the same post.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace foundation {
namespace {

// Compares owners with a default weak_ptr, which match both ways only when observer shares no
// control block; so a weak_ptr whose object has already died still counts as non-empty, unlike
// expired().
bool isEmpty(const std::weak_ptr<const void>& observer) {
  std::weak_ptr<const void> none;
  return !observer.owner_before(none) && !none.owner_before(observer);
}

}  // namespace

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: the application object, a static too, still holds the
  // screens on show when the statics go, and each stops observing as it goes.
  static auto* center = new NotificationCenter();
  return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::weak_ptr<const void> observer,
                                                          const std::string& name,
                                                          Handler handler, const void* sender) {
  bool expires = !isEmpty(observer);
  // Taken now: if the observer has already died the address is null, and removeObserver(const
  // void*) returns early on null, so such an entry is reachable only by its token.
  const void* address = observer.lock().get();
  std::lock_guard lock(mutex_);
  Token token = nextToken_++;
  entries_.push_back(Entry{token, std::move(observer), expires, address, name, sender,
                           std::make_shared<Handler>(std::move(handler))});
  return token;
}

void NotificationCenter::removeObserver(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(const void* observer) {
  if (!observer) return;
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.observerAddress == observer; });
}

bool NotificationCenter::isRegistered(Token token) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<Entry> matching;
  {
    std::lock_guard lock(mutex_);
    // Pruning happens only here; an entry with an empty observer has expires false and stays until
    // removed by token.
    std::erase_if(entries_, [](const Entry& e) { return e.expires && e.observer.expired(); });
    for (const Entry& e : entries_) {
      // Registered with sender A, a post from B is skipped and one from A matches; a null filter
      // takes every sender.
      if (e.name == notification.name && (!e.sender || e.sender == notification.sender)) {
        matching.push_back(e);
      }
    }
  }
  // Called without the lock: handlers may change the observers or post.
  for (const Entry& e : matching) {
    // Holding the lock keeps the observer alive until its handler returns.
    std::shared_ptr<const void> alive = e.observer.lock();
    if (e.expires && !alive) continue;
    // Takes the mutex for each entry, so a handler that removes a later match's token stops that
    // call.
    if (!isRegistered(e.token)) continue;
    (*e.handler)(notification);
  }
}

void NotificationCenter::post(const std::string& name, std::any object, const void* sender) {
  post(Notification{name, std::move(object), sender});
}

}  // namespace foundation
