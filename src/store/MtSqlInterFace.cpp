/*
 * Keeps the app's read marks, favourites and cached lists in one SQLite file in the documents
 * directory. Every public operation goes through write or read. These take the mutex, open the
 * store, create the tables needed, run the work and close the store again, so db is valid only
 * inside that work. List writes run inside inTransaction. Records pass through row helpers that
 * join URL lists into one column and split them back. A writer queue runs the tasks given to
 * enqueue and is finished when the process ends.
 */
#include "store/MtSqlInterFace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/ReadMarkKey.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProcessEnd.h"
#include "store/SqlStatement.h"

using foundation::log;

namespace {

// The file's layout is shared with other versions of the app: the tables,
// their columns and the create texts stay exactly as they are.
constexpr const char* kCreateReaded =
    "CREATE TABLE IF NOT EXISTS readed (ID INTEGER PRIMARY KEY AUTOINCREMENT, reportId TEXT, "
    "title TEXT, content TEXT , time TEXT,commentCount TEXT , status TEXT,url TEXT)";
constexpr const char* kCreateFavorited =
    "CREATE TABLE IF NOT EXISTS favorited (ID INTEGER PRIMARY KEY AUTOINCREMENT, reportId TEXT, "
    "title TEXT, imgUrl TEXT, content TEXT , time TEXT,commentCount TEXT , status TEXT,url TEXT)";
constexpr const char* kCreateFavoritedNews =
    "CREATE TABLE IF NOT EXISTS favoritedNews (ID INTEGER PRIMARY KEY AUTOINCREMENT, newsId TEXT, "
    "title TEXT, imgUrl TEXT, content TEXT , featureId TEXT)";
constexpr const char* kCreateNews =
    "CREATE TABLE IF NOT EXISTS news (ID INTEGER PRIMARY KEY AUTOINCREMENT, newsId TEXT, "
    "title TEXT, imgUrl TEXT, content TEXT , type TEXT,commentCount TEXT , style TEXT , "
    "targetId TEXT , featureId TEXT ,slide_pics TEXT ,isFocus TEXT)";
// news and focusNews share one column layout, so newsRow and newsFromRow serve both.
constexpr const char* kCreateFocusNews =
    "CREATE TABLE IF NOT EXISTS focusNews (ID INTEGER PRIMARY KEY AUTOINCREMENT, newsId TEXT, "
    "title TEXT, imgUrl TEXT, content TEXT , type TEXT,commentCount TEXT , style TEXT , "
    "targetId TEXT , featureId TEXT ,slide_pics TEXT ,isFocus TEXT)";
constexpr const char* kCreateDisclose =
    "CREATE TABLE IF NOT EXISTS disclose (ID INTEGER PRIMARY KEY AUTOINCREMENT, discloseId TEXT, "
    "title TEXT, content TEXT, type TEXT , imgs TEXT,audios TEXT , videos TEXT , imgUrl TEXT , "
    "targetId TEXT ,commentCount TEXT ,flag TEXT ,isFocus TEXT)";
constexpr const char* kCreateFocus =
    "CREATE TABLE IF NOT EXISTS focus (ID INTEGER PRIMARY KEY AUTOINCREMENT, featureId TEXT, "
    "featureTitle TEXT, style TEXT)";

// The column lists are macros so that literal concatenation can splice them into the statements at
// compile time; both are undefined after use.
#define LANXI_NEWS_COLUMNS \
  "newsId,title,imgUrl,content,type,commentCount,style,targetId,featureId,slide_pics,isFocus"
#define LANXI_DISCLOSE_COLUMNS \
  "discloseId,title,content,type,imgs,audios,videos,imgUrl,targetId,commentCount,flag,isFocus"

// A read mark stores only its key; the other readed columns stay empty.
constexpr const char* kSelectReadMark = "select ID from readed where reportId=?";
constexpr const char* kInsertReadMark = "insert into readed (reportId) values (?)";
constexpr const char* kSelectReadMarks = "select reportId from readed order by ID";

constexpr const char* kSelectFavorite = "select ID from favorited where reportId=?";
// A favourite fills five of the table's columns; commentCount, status and url stay empty.
constexpr const char* kInsertFavorite =
    "insert into favorited (reportId,title,imgUrl,content,time) values (?,?,?,?,?)";
constexpr const char* kDeleteFavorite = "delete from favorited where reportId =?";
constexpr const char* kSelectFavorites =
    "select reportId,title,imgUrl,content,time from favorited order by ID";

constexpr const char* kSelectFavoriteNews = "select ID from favoritedNews where newsId=?";
constexpr const char* kInsertFavoriteNews =
    "insert into favoritedNews (newsId,title,imgUrl,content,featureId) values (?,?,?,?,?)";
constexpr const char* kDeleteFavoriteNews = "delete from favoritedNews where newsId =?";
constexpr const char* kSelectFavoriteNewsItems =
    "select newsId,title,imgUrl,content,featureId from favoritedNews order by ID";

// Deletes without a where clause clear the whole cached list.
constexpr const char* kDeleteNews = "delete from news";
constexpr const char* kInsertNews =
    "insert into news (" LANXI_NEWS_COLUMNS ") values (?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kSelectNews = "select " LANXI_NEWS_COLUMNS " from news order by ID";

constexpr const char* kDeleteDisclose = "delete from disclose";
constexpr const char* kInsertDisclose =
    "insert into disclose (" LANXI_DISCLOSE_COLUMNS ") values (?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kSelectDisclose =
    "select " LANXI_DISCLOSE_COLUMNS " from disclose order by ID";

constexpr const char* kDeleteFocus = "delete from focus";
constexpr const char* kInsertFocus = "insert into focus (featureId,featureTitle,style) values (?,?,?)";
constexpr const char* kSelectFocus = "select featureId,featureTitle,style from focus order by ID";
// An item cached before keeps its row (and ID) and takes the new values.
constexpr const char* kUpsertFocusNews =
    "insert or replace into focusNews (ID," LANXI_NEWS_COLUMNS ") values "
    "((select ID from focusNews where newsId=?),?,?,?,?,?,?,?,?,?,?,?)";
// Items come back in the order they were first inserted, since a replaced row keeps its ID.
constexpr const char* kSelectFocusNews =
    "select " LANXI_NEWS_COLUMNS " from focusNews where featureId = ? order by ID";

#undef LANXI_NEWS_COLUMNS
#undef LANXI_DISCLOSE_COLUMNS

// URL lists live in one column, joined with ","; blanks are never kept.
std::string joinUrls(const std::vector<std::string>& urls) {
  // E.g. {"a", "", "b"} gives "a,b"; an empty list, or one of blanks only, gives an empty string.
  std::string joined;
  for (const auto& url : urls) {
    if (url.empty()) continue;
    if (!joined.empty()) joined += ',';
    joined += url;
  }
  return joined;
}

std::vector<std::string> splitUrls(const std::string& text) {
  std::vector<std::string> urls;
  std::size_t start = 0;
  // The loop runs while start <= size so that the piece after the last comma is reached. Empty
  // pieces are dropped: "a,,b," gives {"a", "b"} and "" gives nothing.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) urls.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return urls;
}

// A record that no list parser marked is a list item.
std::string focusFlag(const std::string& isFocus) { return isFocus.empty() ? "0" : isFocus; }

std::vector<std::string> newsRow(const SrvNewsData& n, const std::string& featureId,
                                 const std::string& isFocus) {
  // The order must match LANXI_NEWS_COLUMNS, because values bind to placeholders by position.
  // featureId and isFocus come from the caller, so focus sections can stamp their own.
  return {n.m_id,     n.title,     n.imgUrl,         n.content,       n.type, n.commentNum,
          n.style,    n.targetId,  featureId,        joinUrls(n.imgs), isFocus};
}

// Column indices follow the select's column list; changing one means changing the other.
std::shared_ptr<SrvNewsData> newsFromRow(const SqlStatement& row) {
  auto n = std::make_shared<SrvNewsData>();
  n->m_id = row.text(0);
  n->title = row.text(1);
  n->imgUrl = row.text(2);
  n->content = row.text(3);
  n->type = row.text(4);
  n->commentNum = row.text(5);
  n->style = row.text(6);
  n->targetId = row.text(7);
  n->featureId = row.text(8);
  n->imgs = splitUrls(row.text(9));
  n->isFocus = row.text(10);
  return n;
}

std::vector<std::string> discloseRow(const SrvDisCloseData& d) {
  // There are twelve values in LANXI_DISCLOSE_COLUMNS order, and each of the three media lists
  // takes one joined column.
  return {d.m_id,           d.title,          d.content,   d.disCloseType,
          joinUrls(d.imgsArr), joinUrls(d.audioArr), joinUrls(d.videoArr), d.imgUrl,
          d.targetId,       d.comentCount,    d.flag,      focusFlag(d.isFocus)};
}

std::shared_ptr<SrvDisCloseData> discloseFromRow(const SqlStatement& row) {
  auto d = std::make_shared<SrvDisCloseData>();
  d->m_id = row.text(0);
  d->title = row.text(1);
  d->content = row.text(2);
  d->disCloseType = row.text(3);
  d->imgsArr = splitUrls(row.text(4));
  d->audioArr = splitUrls(row.text(5));
  d->videoArr = splitUrls(row.text(6));
  d->imgUrl = row.text(7);
  d->targetId = row.text(8);
  d->comentCount = row.text(9);
  d->flag = row.text(10);
  d->isFocus = row.text(11);
  return d;
}

// Every row of a query, made into records; nothing when it does not prepare.
template <class Record>
std::optional<std::vector<std::shared_ptr<Record>>> rows(
    sqlite3* db, const char* sql, std::shared_ptr<Record> (*make)(const SqlStatement&),
    const std::vector<std::string>& values = {}) {
  SqlStatement query(db, sql);
  // A bind failure counts as a failed query too. A query with no rows gives an empty list, not
  // nothing, so callers can tell no rows from an error.
  if (!query.prepared() || !query.bind(values)) return std::nullopt;
  std::vector<std::shared_ptr<Record>> list;
  while (query.nextRow()) list.push_back(make(query));
  return list;
}

// The existence test that precedes every insert of an id-keyed table:
// nothing when the query fails, else whether a row with the id is there.
std::optional<bool> hasRow(sqlite3* db, const char* sql, const std::string& id) {
  SqlStatement query(db, sql);
  if (!query.prepared() || !query.bind({id})) return std::nullopt;
  // nextRow returning true means at least one row has the id.
  return query.nextRow();
}

bool insertUnlessPresent(sqlite3* db, const char* select, const char* insert,
                         const std::vector<std::string>& values) {
  // values.front() is the id, so the list must not be empty.
  auto present = hasRow(db, select, values.front());
  if (!present) return false;
  // The result is false only when the test or the insert fails. An id already present counts as
  // success without a write, so this path never duplicates an id.
  return *present || SqlStatement::execute(db, insert, values);
}

}  // namespace

MtSqlInterFace& MtSqlInterFace::shareInstance() {
  // Never destroyed: threads of the app may still use it while the process
  // ends. Its writer finishes what it was given before the process goes.
  static auto* store = [] {
    auto* made = new MtSqlInterFace();
    foundation::atProcessEnd([made] { made->queue_.finish(); });
    return made;
  }();
  return *store;
}

bool MtSqlInterFace::openSql() {
  std::string path = foundation::documentsDirectory() + "/disclose.sqlite";
  // Owner-only, also for a store an older run made readable by all; SQLite
  // gives its journal the store's rights. Every operation opens the store,
  // so the rights are set only when the file is missing or open to others.
  struct stat info;
  // Rights are reset when stat fails or any group or other bit is set, e.g. mode 0644 & 077 = 044,
  // which is not zero.
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 077) != 0) {
    // O_NOFOLLOW refuses a symbolic link at the path. Mode 0600 applies only when the file is
    // created, hence the fchmod for a file that already exists.
    if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); fd >= 0) {
      ::fchmod(fd, 0600);
      ::close(fd);
    }
  }
  // SQLite can return a handle even when the open fails, so the handle is closed and cleared
  // before failure is reported.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    db = nullptr;
    log("open sql failed");
    return false;
  }
  // Another copy of the app may hold the file for a moment.
  sqlite3_busy_timeout(db, 2000);
  return true;
}

bool MtSqlInterFace::closeSql() {
  // db is cleared even when the close fails.
  bool closed = sqlite3_close(db) == SQLITE_OK;
  db = nullptr;
  return closed;
}

bool MtSqlInterFace::createTable(const char* createSql, const char* successLog) {
  if (!SqlStatement::execute(db, createSql)) return false;
  // A null log message leaves the creation silent, as the disclose table's is.
  if (successLog) log(successLog);
  return true;
}

bool MtSqlInterFace::write(std::initializer_list<std::pair<const char*, const char*>> tables,
                           const std::function<bool()>& work) {
  // The mutex serialises whole operations, because they all share the single db member.
  std::lock_guard lock(mutex_);
  if (!openSql()) return false;
  for (const auto& [createSql, successLog] : tables) {
    // Tables are created in the order given; a failed create ends the write with the store closed.
    if (!createTable(createSql, successLog)) {
      closeSql();
      return false;
    }
  }
  // The work's own result is returned; the outcome of the close is not reported.
  bool result = work();
  closeSql();
  return result;
}

template <class Result>
std::optional<Result> MtSqlInterFace::read(const std::function<std::optional<Result>()>& work) {
  std::lock_guard lock(mutex_);
  if (!openSql()) return std::nullopt;
  // A read creates no tables, so reading a table that was never written fails to prepare and gives
  // nothing.
  auto result = work();
  closeSql();
  return result;
}

bool MtSqlInterFace::inTransaction(const std::function<bool()>& work) {
  // BEGIN IMMEDIATE takes the write lock at once, waiting under the busy timeout, rather than
  // meeting a lock partway through the work.
  if (!SqlStatement::execute(db, "BEGIN IMMEDIATE")) return false;
  // A failed insert undoes only itself; the rest of the write still commits.
  bool result = work();
  // A failed commit rolls everything back and reports false, even when the work succeeded.
  if (SqlStatement::execute(db, "COMMIT")) return result;
  SqlStatement::execute(db, "ROLLBACK");
  return false;
}

// Read marks and favourites.

bool MtSqlInterFace::addToReaded(const std::shared_ptr<SrvData>& item) {
  if (!item) return false;
  // Read marks are keyed by ReadMarkKey, not by the item's m_id.
  std::string key = ReadMarkKey(*item);
  return write({{kCreateReaded, "create readed table success."}},
               [&] { return insertUnlessPresent(db, kSelectReadMark, kInsertReadMark, {key}); });
}

std::optional<MtSqlInterFace::Tips> MtSqlInterFace::getReadData() {
  return read<Tips>([&] {
    // Only the key comes back, in m_id of an otherwise empty record, oldest mark first.
    return rows<SrvDisCloseData>(db, kSelectReadMarks, [](const SqlStatement& row) {
      auto mark = std::make_shared<SrvDisCloseData>();
      mark->m_id = row.text(0);
      return mark;
    });
  });
}

bool MtSqlInterFace::addFavoriteData(const std::shared_ptr<SrvDisCloseData>& tip) {
  if (!tip) return false;
  return write({{kCreateFavorited, "create favorited table success."}}, [&] {
    return insertUnlessPresent(db, kSelectFavorite, kInsertFavorite,
                               {tip->m_id, tip->title, tip->imgUrl, tip->content, tip->time});
  });
}

bool MtSqlInterFace::removeFavoriteData(const std::shared_ptr<SrvData>& tip) {
  if (!tip) return false;
  // Only m_id is used, so any SrvData can be removed.
  return write({{kCreateFavorited, "create favorited table success."}},
               [&] { return SqlStatement::execute(db, kDeleteFavorite, {tip->m_id}); });
}

std::optional<MtSqlInterFace::Tips> MtSqlInterFace::getFavoriteData() {
  return read<Tips>([&] {
    return rows<SrvDisCloseData>(db, kSelectFavorites, [](const SqlStatement& row) {
      auto tip = std::make_shared<SrvDisCloseData>();
      tip->m_id = row.text(0);
      tip->title = row.text(1);
      tip->imgUrl = row.text(2);
      tip->content = row.text(3);
      tip->time = row.text(4);
      return tip;
    });
  });
}

bool MtSqlInterFace::addFavoriteToNewsData(const std::shared_ptr<SrvNewsData>& item) {
  if (!item) return false;
  return write({{kCreateFavoritedNews, "create favoritedNews table success."}}, [&] {
    return insertUnlessPresent(db, kSelectFavoriteNews, kInsertFavoriteNews,
                               {item->m_id, item->title, item->imgUrl, item->content, item->featureId});
  });
}

bool MtSqlInterFace::removeFavoriteNewsData(const std::shared_ptr<SrvData>& item) {
  if (!item) return false;
  return write({{kCreateFavoritedNews, "create favoritedNews table success."}},
               [&] { return SqlStatement::execute(db, kDeleteFavoriteNews, {item->m_id}); });
}

std::optional<MtSqlInterFace::NewsItems> MtSqlInterFace::getFavoriteNewsData() {
  return read<NewsItems>([&] {
    return rows<SrvNewsData>(db, kSelectFavoriteNewsItems, [](const SqlStatement& row) {
      auto item = std::make_shared<SrvNewsData>();
      item->m_id = row.text(0);
      item->title = row.text(1);
      item->imgUrl = row.text(2);
      item->content = row.text(3);
      item->featureId = row.text(4);
      return item;
    });
  });
}

// List caches.

bool MtSqlInterFace::insertDataToNewsData(const NewsItems& list, bool isDeleteAllOldData) {
  return write({{kCreateNews, "create news table success."}}, [&] {
    return inTransaction([&] {
      // The delete's result is only logged; the inserts go ahead either way, in the same
      // transaction.
      if (isDeleteAllOldData)
        log(SqlStatement::execute(db, kDeleteNews) ? "delete news data successed."
                                                   : "delete news data failed.");
      // The result reflects only the last non-null item's insert. E.g. inserts that fail, succeed,
      // then fail return false though one row was added; an empty list returns false.
      bool last = false;
      for (const auto& item : list) {
        if (!item) continue;
        // Each item supplies its own featureId, and an empty isFocus is stored as "0".
        last = SqlStatement::execute(db, kInsertNews, newsRow(*item, item->featureId, focusFlag(item->isFocus)));
      }
      return last;
    });
  });
}

// The int argument is ignored; the whole table comes back in insert order.
std::optional<MtSqlInterFace::NewsItems> MtSqlInterFace::getNewsData(int) {
  return read<NewsItems>([&] { return rows<SrvNewsData>(db, kSelectNews, newsFromRow); });
}

bool MtSqlInterFace::insertDataToDiscloseData(const Tips& list, bool isDeleteAllOldData) {
  // Creating the disclose table logs nothing.
  return write({{kCreateDisclose, nullptr}}, [&] {
    return inTransaction([&] {
      if (isDeleteAllOldData)
        log(SqlStatement::execute(db, kDeleteDisclose) ? "delete disclose data successed."
                                                       : "delete disclose data failed.");
      bool last = false;
      for (const auto& tip : list) {
        if (!tip) continue;
        last = SqlStatement::execute(db, kInsertDisclose, discloseRow(*tip));
      }
      return last;
    });
  });
}

std::optional<MtSqlInterFace::Tips> MtSqlInterFace::getDiscloseData(int) {
  return read<Tips>([&] { return rows<SrvDisCloseData>(db, kSelectDisclose, discloseFromRow); });
}

bool MtSqlInterFace::saveFocusData(const Sections& list) {
  // An empty list returns false without opening the store, so the saved sections survive.
  if (list.empty()) return false;
  return write({{kCreateFocus, "create focus table success."},
                {kCreateFocusNews, "create focusNews table success."}},
               [&] {
                 return inTransaction([&] {
                   // Only the sections are cleared. focusNews rows stay and are replaced by
                   // newsId, so the items of dropped sections remain in that table.
                   log(SqlStatement::execute(db, kDeleteFocus) ? "delete focus table success."
                                                               : "delete focus table failed");
                   bool last = false;
                   for (const auto& section : list) {
                     if (!section) continue;
                     last = SqlStatement::execute(db, kInsertFocus,
                                                  {section->m_id, section->column_name, section->style});
                     // A section's items are written only when its own row went in, and their
                     // outcome does not change last.
                     if (last) insertDataToFocusNewsData(section->list, section->m_id);
                   }
                   return last;
                 });
               });
}

// This runs inside saveFocusData's write and transaction and relies on db being open there.
bool MtSqlInterFace::insertDataToFocusNewsData(const NewsItems& list, const std::string& featureId) {
  bool last = false;
  for (const auto& item : list) {
    if (!item) continue;
    // featureId comes from the section, and isFocus is always "0", whatever the items carry.
    auto values = newsRow(*item, featureId, "0");
    // The newsId goes first once more, to fill the sub-select that finds an existing row's ID,
    // making twelve values. For a new newsId the sub-select gives null, so the row gets a fresh
    // ID.
    values.insert(values.begin(), item->m_id);
    last = SqlStatement::execute(db, kUpsertFocusNews, values);
  }
  return last;
}

std::optional<MtSqlInterFace::Sections> MtSqlInterFace::getFocusListData() {
  return read<Sections>([&]() -> std::optional<Sections> {
    auto sections = rows<SrvFeaturesData>(db, kSelectFocus, [](const SqlStatement& row) {
      auto section = std::make_shared<SrvFeaturesData>();
      section->m_id = row.text(0);
      section->column_name = row.text(1);
      section->style = row.text(2);
      return section;
    });
    // Only a failed section query gives nothing. A section whose item query fails keeps the list
    // it was built with, which is empty here.
    if (!sections) return std::nullopt;
    for (auto& section : *sections) {
      if (auto items = rows<SrvNewsData>(db, kSelectFocusNews, newsFromRow, {section->m_id}))
        section->list = std::move(*items);
    }
    return sections;
  });
}

// Hands the task to the writer queue, the one that the process-end hook finishes.
void MtSqlInterFace::enqueue(std::function<void()> task) { queue_.enqueue(std::move(task)); }

void MtSqlInterFace::waitUntilQueueIdle() { queue_.waitUntilIdle(); }
