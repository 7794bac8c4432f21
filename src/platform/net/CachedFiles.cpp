/*
 * Keeps a least-recently-used account of one cache folder. order_ holds names with the newest
 * first, entries_ maps each name to its size and list node, and bytes_ sums the sizes. Every
 * public call but cleared goes through withAccount, which picks the folder and lists it on its
 * first use.
 */
#include "platform/net/CachedFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace net {
namespace {

// Exactly 64 lowercase hex digits, so a name with an uppercase "A" is not an entry.
bool isEntryName(std::string_view name) {
  return name.size() == 64 &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

template <class Change>
void CachedFiles::withAccount(const std::string& folder, Change change) {
  bool postListing = false;
  {
    std::lock_guard guard(lock_);
    // The change is dropped while the listing is pending, since the listing will find the file on
    // disk.
    if (accountOf(folder, postListing)) change();
  }
  // This runs outside the lock. shared_from_this requires the object to be owned by a shared_ptr,
  // and listFolder checks again that the folder is still current.
  if (postListing) foundation::dispatchGlobal([self = shared_from_this(), folder] { self->listFolder(folder); });
}

bool CachedFiles::accountOf(const std::string& folder, bool& postListing) {
  // A new folder forgets the old folder's entries without removing their files.
  if (folder != folder_) {
    folder_ = folder;
    account_ = Account::none;
    order_.clear();
    entries_.clear();
    bytes_ = 0;
  }
  if (account_ != Account::none) return account_ == Account::kept;
  if (foundation::RunLoop::main().isLoopThread()) {
    account_ = Account::listing;
    postListing = true;
    return false;
  }
  // Off the main loop, the listing runs here under the lock, so the caller waits for it.
  list();
  return true;
}

void CachedFiles::listFolder(const std::string& folder) {
  std::lock_guard guard(lock_);
  if (folder == folder_ && account_ == Account::listing) list();
}

void CachedFiles::list() {
  // The account is marked kept before opendir, so a folder that cannot be opened counts as empty
  // and is not listed again.
  account_ = Account::kept;
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  // Oldest first, so that each one put in goes before those put in before it.
  std::vector<std::tuple<std::int64_t, std::int64_t, std::string, std::uint64_t>> found;
  while (const dirent* item = ::readdir(dir)) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW means a symbolic link is not followed and fails the regular-file test.
    if (!isEntryName(item->d_name) || ::fstatat(::dirfd(dir), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
      continue;
    found.emplace_back(info.st_mtim.tv_sec, info.st_mtim.tv_nsec, item->d_name,
                       static_cast<std::uint64_t>(info.st_size));
  }
  ::closedir(dir);
  // Tuples sort by seconds, then nanoseconds. Putting files with times 1, 2, 3 in that order
  // leaves order_ as 3, 2, 1.
  std::sort(found.begin(), found.end());
  for (const auto& [seconds, nanoseconds, name, bytes] : found) put(name, bytes);
  removeLeastUsedPastBound();
}

void CachedFiles::put(const std::string& name, std::uint64_t bytes) {
  // Erasing first keeps one node per name. An entry of 100 bytes put again as 150 leaves bytes_ 50
  // higher.
  erase(name);
  order_.push_front(name);
  entries_[name] = Entry{bytes, order_.begin()};
  bytes_ += bytes;
}

void CachedFiles::erase(const std::string& name) {
  const auto found = entries_.find(name);
  if (found == entries_.end()) return;
  bytes_ -= found->second.bytes;
  order_.erase(found->second.place);
  entries_.erase(found);
}

void CachedFiles::removeLeastUsedPastBound() {
  // Under the lock: a store of the same entry meanwhile would have its new
  // file taken away.
  while (bytes_ > maxBytes_ && !order_.empty()) {
    // The name is copied because erase frees the list node that holds it.
    const std::string name = order_.back();
    ::unlink((folder_ + "/" + name).c_str());
    erase(name);
  }
}

void CachedFiles::stored(const std::string& folder, const std::string& name, std::uint64_t bytes) {
  withAccount(folder, [&] {
    put(name, bytes);
    removeLeastUsedPastBound();
  });
}

void CachedFiles::used(const std::string& folder, const std::string& name, std::uint64_t bytes) {
  withAccount(folder, [&] { put(name, bytes); });
}

void CachedFiles::removed(const std::string& folder, const std::string& name) {
  withAccount(folder, [&] { erase(name); });
}

void CachedFiles::cleared(const std::string& folder) {
  std::lock_guard guard(lock_);
  // A clear that arrives while the listing is pending changes nothing; the listing then counts
  // whatever files remain.
  if (folder != folder_ || account_ != Account::kept) return;
  order_.clear();
  entries_.clear();
  bytes_ = 0;
}

}  // namespace net
