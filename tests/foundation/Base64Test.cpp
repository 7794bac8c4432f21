/*
 * Checks base64Encode and base64Decode against the standard test vectors, a round trip of all 256
 * byte values, and the decoder's refusal of malformed input, which it signals with nullopt.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"

using namespace foundation;

TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(base64Decode(encoded), plain) << encoded;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // The round trip covers bytes above 0x7f, which are negative where char is signed.
  EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

TEST(Base64Test, SurroundingWhitespaceOnlyAndFillRequired) {
  EXPECT_EQ(base64Decode(" \r\n\tZm9vYg==\n"), "foob");
  EXPECT_EQ(base64Decode(" \n"), "");
  // Whitespace counts only around the text; inner spaces or newlines, missing or stray padding,
  // text after padding, the URL-safe alphabet and non-ASCII bytes all fail.
  for (const char* bad : {"Zg", "Zm9", "Zm9v=", "Zm 9v", "Zm9v\nYg==", "Zg=a", "Z===", "====",
                          "Zg==Zg==", "Zm9-", "Zm9_", "Zm9v!", "Zm9\xC3\xA9"}) {
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
  }
}
