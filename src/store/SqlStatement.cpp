/*
 * Wraps one prepared statement. When preparing fails, stmt_ stays null, and bind, nextRow and run
 * then answer false instead of using the handle. execute chains prepare, bind and run for
 * statements that yield no rows.
 */
#include "store/SqlStatement.h"

SqlStatement::SqlStatement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

bool SqlStatement::bind(const std::vector<std::string>& values) {
  if (!stmt_) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLITE_TRANSIENT makes sqlite copy each string, so the vector may go before the statement
    // steps.
    if (sqlite3_bind_text(stmt_, static_cast<int>(i + 1), values[i].data(),
                          static_cast<int>(values[i].size()), SQLITE_TRANSIENT) != SQLITE_OK)
      return false;
  }
  return true;
}

bool SqlStatement::nextRow() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }

bool SqlStatement::run() {
  if (!stmt_) return false;
  int rc;
  // Any rows the statement yields are skipped; only the final code counts, and only SQLITE_DONE is
  // success.
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

std::string SqlStatement::text(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!bytes) return {};
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool SqlStatement::execute(sqlite3* db, const char* sql, const std::vector<std::string>& values) {
  SqlStatement statement(db, sql);
  return statement.bind(values) && statement.run();
}
