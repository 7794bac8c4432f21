#pragma once
#include <memory>

class SrvNewsData;

// The reader's favourite news: the store first, the in-memory list of the
// facade following only what the store took. The row stored and the record
// listed may differ: the article stores the record its opener handed over
// and lists the full article.
namespace NewsFavorites {

// False when the store failed; the list then stays as it was.
bool add(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed);
// Drops the first listed entry with the id of `listed`.
bool remove(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed);

}  // namespace NewsFavorites
