/*
 * Keeps favourite tips in the store and follows each change in MemFacade's favoritedArr, only
 * after the store reports success.
 */
#include "tips/TipFavorites.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "store/MtSqlInterFace.h"

namespace TipFavorites {

bool add(const std::shared_ptr<SrvDisCloseData>& tip, const std::string& thumbnail) {
  if (!tip) return false;
  // A copy is stored with the given thumbnail, so the caller's tip keeps its own imgUrl; the list
  // gets the tip itself.
  auto stored = std::make_shared<SrvDisCloseData>(*tip);
  stored->imgUrl = thumbnail;
  if (!MtSqlInterFace::shareInstance().addFavoriteData(stored)) return false;
  MemFacade::shareInstance().favoritedArr.push_back(tip);
  return true;
}

bool remove(const std::shared_ptr<SrvDisCloseData>& tip) {
  if (!MtSqlInterFace::shareInstance().removeFavoriteData(tip)) return false;
  auto& list = MemFacade::shareInstance().favoritedArr;
  // Matching is by m_id, so another object for the same tip is removed too; only the first match
  // goes.
  auto same = std::find_if(list.begin(), list.end(), [&](const auto& kept) { return kept && kept->m_id == tip->m_id; });
  if (same != list.end()) list.erase(same);
  return true;
}

}  // namespace TipFavorites
