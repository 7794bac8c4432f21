#pragma once
#include <memory>

class SrvNewsData;

// The reader's favourite news: the store first, the in-memory list of the
// facade following only what the store took. The row stored and the record
// listed may differ: the reading screens store the record their opener
// handed over and list the full item.
namespace NewsFavorites {

// The row 我的收藏 shows: the opener's record when it has a title, else the
// title and text of the detail answer; its summary clean text either way.
std::shared_ptr<SrvNewsData> storedRow(const SrvNewsData& opened, const SrvNewsData& shown);

// False when the store failed; the list then stays as it was.
bool add(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed);
// Drops the first listed entry with the id of `listed`.
bool remove(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed);

}  // namespace NewsFavorites
