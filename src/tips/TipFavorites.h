#pragma once
#include <memory>

class SrvDisCloseData;

// The reader's favourite tips: the store first, the in-memory list of the
// facade following only what the store took.
namespace TipFavorites {

// False when the store failed; the list then stays as it was.
bool add(const std::shared_ptr<SrvDisCloseData>& tip);
bool remove(const std::shared_ptr<SrvDisCloseData>& tip);

}  // namespace TipFavorites
