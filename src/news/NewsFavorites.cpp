#include "news/NewsFavorites.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "model/SrvNewsData.h"
#include "store/MtSqlInterFace.h"

namespace NewsFavorites {

bool add(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed) {
  if (!stored || !listed || !MtSqlInterFace::shareInstance().addFavoriteToNewsData(stored)) return false;
  MemFacade::shareInstance().favoritedNewsArr.push_back(listed);
  return true;
}

bool remove(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed) {
  if (!stored || !listed || !MtSqlInterFace::shareInstance().removeFavoriteNewsData(stored)) return false;
  auto& list = MemFacade::shareInstance().favoritedNewsArr;
  auto same =
      std::find_if(list.begin(), list.end(), [&](const auto& kept) { return kept && kept->m_id == listed->m_id; });
  if (same != list.end()) list.erase(same);
  return true;
}

}  // namespace NewsFavorites
