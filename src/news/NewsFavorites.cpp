/*
 * Keeps favourite news in two places: the store through MtSqlInterFace and the facade's in-memory
 * favoritedNewsArr. add and remove touch the list only after the store call succeeds, so a failed
 * write leaves both as they were. The stored row comes from storedRow, with its body cut down to a
 * short plain summary.
 */
#include "news/NewsFavorites.h"

#include <algorithm>
#include <string>

#include "api/MemFacade.h"
#include "model/SrvNewsData.h"
#include "store/MtSqlInterFace.h"
#include "widgets/HtmlText.h"

namespace {

// A summary is two lines of a row: an article body is cut well before its end.
constexpr std::size_t kSummaryCharacters = 120;

// Counts UTF-8 characters, not bytes: after each lead byte, the following bytes of the form
// 10xxxxxx are skipped. With "新闻ab" and a count of 2, each Chinese character spans three bytes, so
// the cut falls after byte 6.
std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

}  // namespace

namespace NewsFavorites {

std::shared_ptr<SrvNewsData> storedRow(const SrvNewsData& opened, const SrvNewsData& shown) {
  auto row = std::make_shared<SrvNewsData>(opened.title.empty() ? shown : opened);
  if (row->m_id.empty()) row->m_id = shown.m_id;
  row->content = firstCharacters(htmlToText(row->content), kSummaryCharacters);
  return row;
}

bool add(const std::shared_ptr<SrvNewsData>& stored, const std::shared_ptr<SrvNewsData>& listed) {
  if (!stored || !listed || !MtSqlInterFace::shareInstance().addFavoriteToNewsData(storedRow(*stored, *listed)))
    return false;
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
