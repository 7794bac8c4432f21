// A page of the news cache through the store (write with delete-all, then
// read back) beside the bare cost of one SQLite transaction of 20 inserts on
// an open connection: the ratio is the store's overhead (opening and closing
// the file per operation, the create statement, the read).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/Settings.h"
#include "store/MtSqlInterFace.h"
#include "support/BenchMedians.h"

namespace {

constexpr int kPageSize = 20;

std::string freshHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-bench-XXXXXX").string();
  std::string home = mkdtemp(pattern.data());
  foundation::changeSetting("LANXI_HOME", home);
  return home;
}

MtSqlInterFace::NewsItems newsPage() {
  MtSqlInterFace::NewsItems page;
  for (int i = 0; i < kPageSize; ++i) {
    auto n = std::make_shared<SrvNewsData>();
    n->m_id = std::to_string(100000 + i);
    n->title = "A headline of a regional news item, number " + std::to_string(i);
    n->imgUrl = "http://img.example.test/list/" + std::to_string(i) + ".jpg";
    n->content = "A summary that is cut to thirty-two characters";
    n->type = "0";
    n->commentNum = "12";
    n->style = i % 5 == 0 ? "1" : "0";
    n->targetId = std::to_string(900000 + i);
    n->imgs = {"http://img.example.test/a.jpg", "http://img.example.test/b.jpg"};
    n->isFocus = i < 3 ? "1" : "0";
    page.push_back(n);
  }
  return page;
}

void StoreWriteAndReadNewsPage(benchmark::State& state) {
  std::string home = freshHome();
  auto& store = MtSqlInterFace::shareInstance();
  auto page = newsPage();
  for (auto _ : state) {
    bool written = store.insertDataToNewsData(page, true);
    auto cached = store.getNewsData(0);
    benchmark::DoNotOptimize(written);
    benchmark::DoNotOptimize(cached);
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(StoreWriteAndReadNewsPage)->Unit(benchmark::kMicrosecond);

void BareTransactionOf20Inserts(benchmark::State& state) {
  std::string home = freshHome();
  std::string path = home + "/bare.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE news (ID INTEGER PRIMARY KEY AUTOINCREMENT, newsId TEXT, title TEXT, "
                   "imgUrl TEXT, content TEXT , type TEXT,commentCount TEXT , style TEXT , targetId TEXT , "
                   "featureId TEXT ,slide_pics TEXT ,isFocus TEXT)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into news (newsId,title,imgUrl,content,type,commentCount,style,targetId,"
                         "featureId,slide_pics,isFocus) values (?,?,?,?,?,?,?,?,?,?,?)",
                     -1, &insert, nullptr);
  auto page = newsPage();
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& n : page) {
      const std::string* values[] = {&n->m_id,  &n->title,      &n->imgUrl, &n->content,
                                     &n->type,  &n->commentNum, &n->style,  &n->targetId,
                                     &n->featureId, &n->imgs[0], &n->isFocus};
      for (int i = 0; i < 11; ++i)
        sqlite3_bind_text(insert, i + 1, values[i]->data(), static_cast<int>(values[i]->size()),
                          SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  std::filesystem::remove_all(home);
}
BENCHMARK(BareTransactionOf20Inserts)->Unit(benchmark::kMicrosecond);

}  // namespace

// The store logs each table it makes; those lines would drown the results.
// Its work waits on the file system, so CPU time is shown beside wall time.
int main(int argc, char** argv) {
  foundation::changeSettingIfUnset("LANXI_LOG", "0");
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "store overhead (store page / bare transaction)",
                           "StoreWriteAndReadNewsPage", "BareTransactionOf20Inserts");
  foundation::endThreads();
  return 0;
}
