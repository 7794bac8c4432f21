/*
 * Known-answer and length tests for AES-128-CBC encrypt and decrypt, which return std::nullopt on
 * refused input; key and IV are built by fromHex.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Aes128Cbc.h"

using namespace crypto;

namespace {
// Turns each pair of hex digits into one byte, "ab01" into 0xab, 0x01; a trailing odd digit is
// dropped.
std::string fromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}
const std::string kKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kIv = fromHex("000102030405060708090a0b0c0d0e0f");
}  // namespace

// NIST SP 800-38A, F.2.1/F.2.2: two blocks in, exactly two blocks out.
TEST(Aes128CbcTest, KnownAnswerWithoutPadding) {
  const std::string plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const std::string cipher = fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
  EXPECT_EQ(aes128CbcEncrypt(plain, kKey, kIv), cipher);
  EXPECT_EQ(aes128CbcDecrypt(cipher, kKey, kIv), plain);
  // Empty input is zero whole blocks and encrypts to empty.
  EXPECT_EQ(aes128CbcEncrypt("", kKey, kIv), "");
}

TEST(Aes128CbcTest, RefusesPartialBlocksAndWrongKeyOrIvLength) {
  const std::string block(16, 'x');
  // Lengths not a multiple of 16 are refused both ways, since no padding is added.
  for (std::size_t n : {1u, 15u, 17u, 31u}) {
    EXPECT_EQ(aes128CbcEncrypt(std::string(n, 'x'), kKey, kIv), std::nullopt) << n;
    EXPECT_EQ(aes128CbcDecrypt(std::string(n, 'x'), kKey, kIv), std::nullopt) << n;
  }
  // A 15-byte key and a 17-byte IV are each refused.
  EXPECT_EQ(aes128CbcEncrypt(block, kKey.substr(0, 15), kIv), std::nullopt);
  EXPECT_EQ(aes128CbcEncrypt(block, kKey, kIv + "x"), std::nullopt);
}
