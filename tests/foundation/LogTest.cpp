#include <gtest/gtest.h>

#include "platform/foundation/Log.h"

// Values from outside reach the log escaped, and payloads by their shape only.
TEST(Log, EscapesControlsAndDescribesPayloadsByKeysAndLengths) {
  EXPECT_EQ(foundation::escapedForLog("a\nforged line\r\t\x01\x7f z"), "a\\nforged line\\r\\t\\x01\\x7f z");
  const auto payload = foundation::Json::parse(
      R"({"aps":{"alert":"secret","badge":1},"type":"1","ids":[1,2,3],"n\nx":null,"ok":true})");
  const std::string line = foundation::describeForLog(payload);
  EXPECT_EQ(line, "{aps: object(2), type: text(1), ids: list(3), n\\nx: null, ok: boolean}");
  EXPECT_EQ(line.find("secret"), std::string::npos);
}
