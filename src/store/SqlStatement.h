#pragma once
#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

// One prepared statement of an open connection, finalized when it goes.
// Every value goes in bound as text; the SQL itself is always a fixed text.
class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const char* sql);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // False when the statement did not prepare (a missing table, say).
  bool prepared() const { return stmt_ != nullptr; }
  // Binds the values to the parameters 1, 2, … in order.
  bool bind(const std::vector<std::string>& values);
  // Steps to the next row; false at the end or on an error.
  bool nextRow();
  // Steps until done; true when the statement completed without error.
  bool run();
  // The column as UTF-8 text; NULL reads as "".
  std::string text(int column) const;

  // Prepares, binds and runs a statement that yields no rows.
  static bool execute(sqlite3* db, const char* sql, const std::vector<std::string>& values = {});

 private:
  sqlite3_stmt* stmt_ = nullptr;
};
