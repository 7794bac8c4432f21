#include <gtest/gtest.h>

#include "platform/graphics/Color.h"

using graphics::Color;

TEST(Color, FromHexTable) {
  const auto f = [](unsigned v) { return static_cast<double>(static_cast<float>(v) / 255.0f); };
  const Color blue{f(0x34), f(0xad), f(0xff), 1};
  struct Case {
    const char* text;
    Color expected;
  } cases[] = {
      {"34adff", blue},
      {"34ADFF", blue},
      {"34adff99", blue},          // characters after the sixth are ignored
      {"000000", Color::black()},
      {"ffffff", Color::white()},
      {"#34adf", {0, f(0x4a), f(0xdf), 1}},  // no prefix: "#3" reads as 0
      {"3g4x5", {f(3), f(4), f(5), 1}},      // a pair reads by its leading digits
      {"34a", {f(0x34), f(0xa), 0, 1}},      // short text: missing pairs are 0
      {"", Color::black()},
      {"zz\xe4\xb8\xad", Color::black()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Color::fromHex(c.text), c.expected);
  }
}

TEST(Color, AlphaVariants) {
  EXPECT_EQ(Color::fromHex("000000", 0.5), Color::black().withAlpha(0.5));
  EXPECT_TRUE(Color::clear().isClear());
  EXPECT_EQ(Color::fromWhite(0.9), (Color{0.9, 0.9, 0.9, 1}));
}
