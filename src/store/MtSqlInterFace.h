#pragma once
#include <sqlite3.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/SrvData.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"
#include "store/SerialWorker.h"

// The process-wide local store: read marks, favourites and the list caches
// in "disclose.sqlite" in the Documents folder.
//
// Every operation runs alone, whatever thread asks: it takes the store's
// lock, opens the file, works and closes it again. The file is looked up in
// the current data root on each operation, so nothing of an earlier root is
// kept between operations.
//
// Writers answer true on success (an add also when the id was there
// already, a remove also when nothing matched) and false for a missing
// record or a failing file; readers answer nothing when the file cannot be
// opened or the table has never been written, else the rows in the order
// they were written. Text values go in and come back unchanged.
class MtSqlInterFace {
 public:
  using Tips = std::vector<std::shared_ptr<SrvDisCloseData>>;
  using NewsItems = std::vector<std::shared_ptr<SrvNewsData>>;
  using Sections = std::vector<std::shared_ptr<SrvFeaturesData>>;

  static MtSqlInterFace& shareInstance();

  // Read marks: one row per ReadMarkKey of a tip or news item.
  bool addToReaded(const std::shared_ptr<SrvData>& item);
  // Tips whose m_id is a ReadMarkKey.
  std::optional<Tips> getReadData();

  // Favourite tips: m_id, title, imgUrl, content and time are kept.
  bool addFavoriteData(const std::shared_ptr<SrvDisCloseData>& tip);
  bool removeFavoriteData(const std::shared_ptr<SrvData>& tip);
  std::optional<Tips> getFavoriteData();

  // Favourite news items: m_id, title, imgUrl, content and featureId are kept.
  bool addFavoriteToNewsData(const std::shared_ptr<SrvNewsData>& item);
  bool removeFavoriteNewsData(const std::shared_ptr<SrvData>& item);
  std::optional<NewsItems> getFavoriteNewsData();

  // List caches. A write with isDeleteAllOldData first empties the cache; the
  // deletion and the inserts commit together or not at all. The answer is
  // that of the last insert (false for an empty list).
  bool insertDataToNewsData(const NewsItems& list, bool isDeleteAllOldData);
  std::optional<NewsItems> getNewsData(int unused);
  bool insertDataToDiscloseData(const Tips& list, bool isDeleteAllOldData);
  std::optional<Tips> getDiscloseData(int unused);
  // Replaces the cached sections; their items are kept once per news id,
  // under the section that stored them last.
  bool saveFocusData(const Sections& list);
  std::optional<Sections> getFocusListData();

  // The store's serial queue: tasks run one after another, in the order they
  // were enqueued, on a thread of the store's own. A list that writes its
  // cache once per answer enqueues each write here, so the cache ends up
  // holding the answers in the order they arrived.
  void enqueue(std::function<void()> task);
  // Blocks until every task enqueued so far has run. Not from a task itself.
  void waitUntilQueueIdle();

 private:
  MtSqlInterFace() = default;

  bool openSql();
  bool closeSql();
  bool createTable(const char* createSql, const char* successLog);
  // Opens the file, creates the tables, runs work and closes the file; false
  // when any step before work fails.
  bool write(std::initializer_list<std::pair<const char*, const char*>> tables,
             const std::function<bool()>& work);
  // Opens the file, runs work and closes it; nothing when the file does not open.
  template <class Result>
  std::optional<Result> read(const std::function<std::optional<Result>()>& work);
  // Runs work inside one transaction and answers its result; false, with
  // nothing kept, when the commit fails.
  bool inTransaction(const std::function<bool()>& work);
  bool insertDataToFocusNewsData(const NewsItems& list, const std::string& featureId);

  // The connection of the operation that holds the lock; null between them.
  sqlite3* db = nullptr;
  std::mutex mutex_;
  SerialWorker queue_;
};
