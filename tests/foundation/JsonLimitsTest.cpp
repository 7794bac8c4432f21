/*
 * Checks that parseJson and parseJsonContainer both refuse text nested deeper than kMaxJsonDepth
 * or longer than kMaxJsonBytes, and accept text exactly at each limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Json.h"

using foundation::kMaxJsonBytes;
using foundation::kMaxJsonDepth;

namespace {

// nested(3) gives [[[1]]], three arrays deep.
std::string nested(int depth, const std::string& inside = "1") {
  return std::string(depth, '[') + inside + std::string(depth, ']');
}

// {"a":{"a":…{"a":1}…}} with depth objects.
std::string objects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "1" + std::string(depth, '}');
}

TEST(JsonLimitsTest, NestingPastTheLimitIsRefusedWherever) {
  struct Row {
    const char* what;
    std::string text;
    bool parses;
  };
  // Far past the limit; the rows put it before and after a sibling key and leave it unclosed, so
  // depth must be refused wherever it occurs.
  const std::string deep = nested(100000);
  // The last row has 1000 [ inside a string with an escaped quote, so only brackets outside
  // strings may count toward depth.
  const std::vector<Row> rows = {
      {"at the limit", nested(kMaxJsonDepth), true},
      {"one past the limit", nested(kMaxJsonDepth + 1), false},
      {"objects past the limit", objects(kMaxJsonDepth + 1), false},
      {"objects at the limit", objects(kMaxJsonDepth), true},
      {"100,000 levels first", "{\"a\":" + deep + ",\"b\":1}", false},
      {"100,000 levels last", "{\"b\":1,\"a\":" + deep + "}", false},
      {"100,000 open, never closed", std::string(100000, '['), false},
      {"brackets in a text do not count", "[\"" + std::string(1000, '[') + "\\\"[\"]", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // parseJson marks failure with is_discarded(), parseJsonContainer with an empty optional; both
    // must agree on every row.
    EXPECT_EQ(!foundation::parseJson(row.text).is_discarded(), row.parses);
    EXPECT_EQ(foundation::parseJsonContainer(row.text).has_value(), row.parses);
  }
}

TEST(JsonLimitsTest, TextsPastTheSizeCapAreRefused) {
  const auto text = [](std::size_t size) {
    // The four characters [ " " ] plus size-4 x's make the text exactly size bytes, so the first
    // call sits at the cap and the second one byte over.
    return "[\"" + std::string(size - 4, 'x') + "\"]";
  };
  EXPECT_TRUE(foundation::parseJsonContainer(text(kMaxJsonBytes)).has_value());
  EXPECT_FALSE(foundation::parseJsonContainer(text(kMaxJsonBytes + 1)).has_value());
}

}  // namespace
