/*
 * Checks that getCurrentTimeString returns 14 digits, year to second in local time, lying between
 * two clock readings taken around the call.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "widgets/Tools.h"

TEST(ToolsTest, TimeStringIsLocalTimeToTheSecond) {
  std::time_t before = std::time(nullptr);
  std::string stamp = Tools::getCurrentTimeString();
  std::time_t after = std::time(nullptr);
  ASSERT_EQ(stamp.size(), 14u);
  std::tm parsed{};
  ASSERT_NE(strptime(stamp.c_str(), "%Y%m%d%H%M%S", &parsed), nullptr);
  // -1 lets mktime work out daylight saving itself.
  parsed.tm_isdst = -1;
  std::time_t at = std::mktime(&parsed);
  EXPECT_GE(at, before);
  EXPECT_LE(at, after);
}

