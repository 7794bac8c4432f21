#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TempHome.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "store/MtSqlInterFace.h"

// Each store test gets a data root of its own, so a fresh database.
class StoreTest : public ::testing::Test {
 protected:
  MtSqlInterFace& store = MtSqlInterFace::shareInstance();
  TempHome home;

  std::string databasePath() const { return home.path() + "/Documents/disclose.sqlite"; }

  // Runs a query on a connection of its own and returns the first column of
  // every row ("" for NULL); a query that does not prepare gives "ERROR".
  std::vector<std::string> column(const std::string& sql) const {
    sqlite3* raw = nullptr;
    sqlite3_open(databasePath().c_str(), &raw);
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> out;
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      out.push_back("ERROR");
    } else {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = sqlite3_column_text(stmt, 0);
        out.push_back(text ? reinterpret_cast<const char*>(text) : "");
      }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return out;
  }


 public:
  static std::shared_ptr<SrvNewsData> news(const std::string& id, const std::string& isFocus = "0") {
    auto n = std::make_shared<SrvNewsData>();
    n->m_id = id;
    n->title = "News " + id;
    n->isFocus = isFocus;
    return n;
  }

  static std::shared_ptr<SrvDisCloseData> tip(const std::string& id, const std::string& title = "") {
    auto t = std::make_shared<SrvDisCloseData>();
    t->m_id = id;
    t->title = title.empty() ? "Tip " + id : title;
    return t;
  }

  template <class List>
  static std::vector<std::string> ids(const List& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->m_id);
    return out;
  }
};
