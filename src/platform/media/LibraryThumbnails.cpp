/*
 * Makes thumbnails on global workers, at most kAtOnce at a time, and hands each result back on the
 * main loop. load answers at once from kept_ or unreadable_, or else adds the caller to a running
 * or queued request for the same path. startMore moves queued requests onto workers. made records
 * the result, starts further requests and then answers the live tickets. A path sits in at most
 * one of waiting_ and underWay_.
 */
#include "platform/media/LibraryThumbnails.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"

namespace media {

std::shared_ptr<LibraryThumbnails> LibraryThumbnails::make(int side) {
  return make([side](const LibraryAsset& asset) { return asset.thumbnail(side); });
}

std::shared_ptr<LibraryThumbnails> LibraryThumbnails::make(Maker maker) {
  return std::shared_ptr<LibraryThumbnails>(new LibraryThumbnails(std::move(maker)));
}

LibraryThumbnails::Ticket LibraryThumbnails::load(const std::shared_ptr<LibraryAsset>& asset, Answer answer) {
  if (!asset) return nullptr;
  const std::string& path = asset->path();
  if (const graphics::Image kept = kept_.find(path)) {
    answer(kept);
    return nullptr;
  }
  if (unreadable_.count(path)) {
    answer({});
    return nullptr;
  }
  // The ticket is only a token whose lifetime marks the request: the waiter holds it weakly, so
  // the caller withdraws just by releasing it.
  auto ticket = std::make_shared<const char>(0);
  Waiter waiter{ticket, std::move(answer)};
  if (auto running = underWay_.find(path); running != underWay_.end()) {
    running->second.push_back(std::move(waiter));
    return ticket;
  }
  const auto asked = std::find_if(waiting_.begin(), waiting_.end(),
                                  [&](const Request& request) { return request.asset->path() == path; });
  if (asked != waiting_.end()) {
    asked->waiters.push_back(std::move(waiter));
  } else {
    // A new path joins the back of the queue, so pictures are made in the order first asked.
    waiting_.push_back({asset, {}});
    waiting_.back().waiters.push_back(std::move(waiter));
  }
  startMore();
  return ticket;
}

void LibraryThumbnails::startMore() {
  while (underWay_.size() < kAtOnce && !waiting_.empty()) {
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    // A request whose waiters all let their tickets go while it was queued, such as a cell
    // scrolled away, is skipped without a worker.
    std::erase_if(request.waiters, [](const Waiter& waiter) { return waiter.ticket.expired(); });
    if (request.waiters.empty()) continue;
    const std::string path = request.asset->path();
    underWay_.emplace(path, std::move(request.waiters));
    // The worker holds the item and only a weak hold on this object: one
    // that went meanwhile has nothing made for it.
    std::weak_ptr<LibraryThumbnails> weak = weak_from_this();
    foundation::dispatchGlobal([weak, asset = std::move(request.asset), maker = maker_] {
      if (weak.expired()) return;
      graphics::Image thumbnail = maker(*asset);
      foundation::dispatchMain([weak, path = asset->path(), thumbnail = std::move(thumbnail)] {
        if (auto self = weak.lock()) self->made(path, thumbnail);
      });
    });
  }
}

void LibraryThumbnails::made(const std::string& path, const graphics::Image& thumbnail) {
  const auto running = underWay_.find(path);
  if (running == underWay_.end()) return;
  // The entry is erased before any answer runs, so an answer that loads the same path is served
  // from kept_ or unreadable_ rather than joining a finished request.
  const std::vector<Waiter> waiters = std::move(running->second);
  underWay_.erase(running);
  // An empty result marks the path unreadable for as long as this object lives, and later loads
  // answer empty at once.
  if (thumbnail) kept_.insert(path, thumbnail);
  else unreadable_.insert(path);
  startMore();
  for (const Waiter& waiter : waiters) {
    if (!waiter.ticket.expired()) waiter.answer(thumbnail);
  }
}

}  // namespace media
