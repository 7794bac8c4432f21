/*
 * Tests DES3Util's AES-128 encryption and decryption of text. Encryption pads the text with zero
 * bytes to whole 16-byte blocks and returns Base64, and decryption keeps that padding. Output is
 * fixed for a given text, and the fixed cases must match values produced elsewhere. Decryption
 * returns nothing for input that is malformed or does not decode to UTF-8. A key and IV read from
 * settings take effect only when they are the right length.
 */
#include <gtest/gtest.h>

#include "api/DES3Util.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/foundation/Base64.h"
#include "support/ScopedSetting.h"

namespace {

// The zero padding that decryption leaves on the end of the text.
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

}  // namespace

TEST(DES3UtilTest, FillsToWholeBlocksAndRoundTripsWithTheFillKept) {
  // The expected Base64 length and the number of zero bytes the round trip adds for each text.
  struct Case {
    std::string text;
    std::size_t base64Length;
    std::size_t fill;
  };
  // The padding is always 1 to 16 bytes and never 0. For example, 15 bytes get 1 zero byte, making
  // 16 bytes and 24 Base64 characters. 16 bytes get a whole extra block, making 32 bytes and 44
  // characters. Empty text becomes one block of 16 zero bytes.
  const Case cases[] = {
      {"", 24, 16},
      {"abcdefghijklmno", 24, 1},
      {"abcdefghijklmnop", 44, 16},
      {"abcdefghijklmnopq", 44, 15},
      {"张三李四王", 24, 1},  // five Chinese characters are 15 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto cipher = DES3Util::AES128Encrypt(c.text);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), c.base64Length);
    EXPECT_EQ(DES3Util::AES128Encrypt(c.text), cipher);  // fixed IV: same text, same output
    EXPECT_EQ(DES3Util::AES128Decrypt(*cipher), c.text + zeros(c.fill));
  }
  // A missing text encrypts exactly like an empty one.
  EXPECT_EQ(DES3Util::AES128Encrypt(std::nullopt), DES3Util::AES128Encrypt(""));
}

// Made independently with the portal's key and IV, so a mix-up in how they
// are read (e.g. decoding the IV's digits as hex) shows.
TEST(DES3UtilTest, MatchesThePortalsKeyAndIv) {
  EXPECT_EQ(DES3Util::AES128Encrypt("13800138000"), "NntKgsUUhhLBB6PnC7P45w==");
  EXPECT_EQ(DES3Util::AES128Decrypt("X82qiQC0MDIMZSmyI2Pw9Q=="), "张三李四王" + zeros(1));
}

TEST(DES3UtilTest, DecipherGivesNothingForBadInput) {
  // Encrypted directly with the cipher and a key and IV of its own, so the block is valid but
  // decrypts to bytes that are not UTF-8.
  const std::string notUtf8 =
      *crypto::aes128CbcEncrypt(std::string(16, '\xff'), "lomadenicarqswob", "a1e7b3c0f28d4e61");
  // Base64 of 15 or 17 bytes is not a whole number of blocks. The third string is not Base64 at
  // all. The last one decrypts to bytes that are not text.
  for (const std::string& bad : {foundation::base64Encode(std::string(15, 'x')),
                                 foundation::base64Encode(std::string(17, 'x')),
                                 std::string("not base64!"), foundation::base64Encode(notUtf8)}) {
    EXPECT_EQ(DES3Util::AES128Decrypt(bad), std::nullopt) << bad;
  }
}

// Builds the expected value with the built-in key and IV before any setting is changed.
TEST(DES3UtilTest, KeyAndIvComeFromSettingsOfTheRightLength) {
  const auto builtIn = DES3Util::AES128Encrypt("13800138000");
  {
    // A 9-byte key together with a 17-byte IV is ignored, so the output is the same as with the
    // built-in pair.
    ScopedSetting key("LANXI_CIPHER_KEY", "too short");
    ScopedSetting iv("LANXI_CIPHER_IV", "0123456789abcdef0");
    EXPECT_EQ(DES3Util::AES128Encrypt("13800138000"), builtIn);
  }
  // A 16-byte key is taken, which changes the output. Decryption under the same setting still
  // works, and the 11-digit text gets 5 zero bytes to fill one block.
  ScopedSetting key("LANXI_CIPHER_KEY", "ABCDEFGHIJKLMNOP");
  auto other = DES3Util::AES128Encrypt("13800138000");
  ASSERT_TRUE(other);
  EXPECT_NE(other, builtIn);
  EXPECT_EQ(DES3Util::AES128Decrypt(*other), "13800138000" + zeros(5));
}
