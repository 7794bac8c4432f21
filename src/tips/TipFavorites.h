#pragma once
#include <memory>
#include <string>

class SrvDisCloseData;

// The reader's favourite tips: the store first, the in-memory list of the
// facade following only what the store took.
namespace TipFavorites {

// False when the store failed; the list then stays as it was. The stored
// favourite shows the thumbnail given, the picture of the page it was saved
// from; the tip itself is not changed.
bool add(const std::shared_ptr<SrvDisCloseData>& tip, const std::string& thumbnail);
bool remove(const std::shared_ptr<SrvDisCloseData>& tip);

}  // namespace TipFavorites
