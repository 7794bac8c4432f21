#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace net {

// The entries of a cache folder in the order they were last used, with the
// bytes they hold together, so that a store that takes the folder past its
// bound finds what goes, the least recently used first, without listing
// the folder. The folder is listed once, the first time it is used, by a
// worker of the dispatch pool: used first on the main loop, it is listed on
// a worker meanwhile and keeps no account until then, as what is written
// before the listing is found by it. The files' modification times, which
// a lookup touches, give the order of an earlier run. Another folder (the
// data root moved) starts the account again. Entries are the files named as
// a cache names them (64 hex digits); other files are not the cache's to
// count or remove. Any thread; a caller may wait while the folder is listed.
class CachedFiles : public std::enable_shared_from_this<CachedFiles> {
 public:
  explicit CachedFiles(std::uint64_t maxBytes) : maxBytes_(maxBytes) {}

  // An entry written: it is the most recently used, and the least recently
  // used go until the entries are within the bound.
  void stored(const std::string& folder, const std::string& name, std::uint64_t bytes);
  // An entry read: it is the most recently used.
  void used(const std::string& folder, const std::string& name, std::uint64_t bytes);
  void removed(const std::string& folder, const std::string& name);
  // Every entry removed.
  void cleared(const std::string& folder);

 private:
  struct Entry {
    std::uint64_t bytes = 0;
    std::list<std::string>::iterator place;
  };
  enum class Account { none, listing, kept };

  // Runs the change while the account of the folder is kept. The first
  // time, the folder is listed here, or on a worker when this is the main
  // loop.
  template <class Change>
  void withAccount(const std::string& folder, Change change);
  // Whether the account of the folder is kept; whether the listing is to
  // be posted, which happens outside the lock, as a pool that ends runs
  // what it is given on the spot. Under the lock.
  bool accountOf(const std::string& folder, bool& postListing);
  void list();
  void listFolder(const std::string& folder);
  void put(const std::string& name, std::uint64_t bytes);
  void erase(const std::string& name);
  void removeLeastUsedPastBound();

  const std::uint64_t maxBytes_;
  std::mutex lock_;
  std::string folder_;
  Account account_ = Account::none;
  std::list<std::string> order_;  // the most recently used first
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t bytes_ = 0;
};

}  // namespace net
