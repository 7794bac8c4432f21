/*
 * Helpers for the news tab tests. They build list answers in the portal's JSON shape, scripted
 * simulator answers (a given body, the simulator's own answer held back, or a 500), cache records
 * and a read of the news cache. The NewsTab fixture binds the generic list-tab harness to
 * NewsViewController on kListPath. Tests script an answer on the simulator before opening the tab,
 * so the tab's first list request finds it.
 */
#pragma once
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "model/SrvNewsData.h"
#include "news/NewsView.h"
#include "news/NewsViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "store/MtSqlInterFace.h"
#include "support/FindView.h"
#include "support/ListTab.h"

namespace newstab {

inline constexpr const char* kListPath = "/api/news/getindexlist";

// A list entry as the portal sends it.
inline foundation::Json entry(const std::string& id) {
  // Type 0 and style 0 make a plain article entry. comment_num is sent as text, as the portal
  // sends it.
  return {{"news_id", id}, {"title", "新闻" + id}, {"desc", "摘要" + id}, {"type", 0}, {"style", 0},
          {"targetid", "t" + id}, {"comment_num", "0"}, {"list_pic", ""}, {"media_count", 0}};
}

// A list answer of n items (ids from first on) and the given headlines.
inline std::string listBody(int n, int first = 1, const std::vector<std::string>& headlines = {}) {
  foundation::Json list = foundation::Json::array();
  // Ids count up from first, so listBody(3, 5) gives n5, n6 and n7.
  for (int i = 0; i < n; ++i) list.push_back(entry("n" + std::to_string(first + i)));
  foundation::Json focus = foundation::Json::array();
  for (const auto& id : headlines) focus.push_back(entry(id));
  return foundation::Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"focus_list", focus}, {"list", list}}}}.dump();
}

// A hold that only the simulator's reset (clearScripts) ends.
inline constexpr int kHeldMs = 3'600'000;

inline portalsim::ScriptedAnswer answer(std::string body, int delayMs = 0) {
  portalsim::ScriptedAnswer a;
  a.body = std::move(body);
  // Each builder sets times to 1, so its script covers a single request.
  a.times = 1;
  a.delay = std::chrono::milliseconds(delayMs);
  return a;
}

// The simulator's own answer, held back for a while.
inline portalsim::ScriptedAnswer late(int delayMs) {
  portalsim::ScriptedAnswer a;
  a.ownAnswer = true;
  a.times = 1;
  a.delay = std::chrono::milliseconds(delayMs);
  return a;
}

inline portalsim::ScriptedAnswer failure() {
  portalsim::ScriptedAnswer a;
  a.status = 500;
  a.times = 1;
  return a;
}

inline std::shared_ptr<SrvNewsData> cached(const std::string& id, const std::string& isFocus) {
  auto item = std::make_shared<SrvNewsData>();
  item->m_id = id;
  item->title = "缓存" + id;
  item->isFocus = isFocus;
  return item;
}

// Waits for the database queue to go idle, so writes the tab queued are read back. A read that
// yields no value gives an empty list.
inline MtSqlInterFace::NewsItems cache() {
  MtSqlInterFace::shareInstance().waitUntilQueueIdle();
  return MtSqlInterFace::shareInstance().getNewsData(0).value_or(MtSqlInterFace::NewsItems());
}

// The news tab on its stack against the simulator.
class NewsTab : public harness::ListTab<NewsViewController, NewsView> {
 protected:
  NewsTab() : ListTab(kListPath, std::make_shared<NewsViewController>()) {}
  // The footer is the last row of section 0, at rows() - 1.
  std::shared_ptr<ui::TableViewCell> footer() const { return table().cellForRowAtIndexPath({0, rows() - 1}); }
  std::vector<std::string> ids(const NewsViewController::Items& items) const {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item->m_id);
    return out;
  }


 private:
  // A full page is twenty entries, n1 to n20.
  std::string fullPage() const override { return listBody(20); }
};

}  // namespace newstab
