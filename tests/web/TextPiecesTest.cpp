#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/pageengine/PageContainer.h"

namespace {

using Pieces = std::vector<std::pair<char, std::string>>;

Pieces ownPieces(web::PageContainer& container, const std::string& text) {
  Pieces pieces;
  container.split_text(
      text.c_str(), [&](const char* word) { pieces.emplace_back('w', word); },
      [&](const char* space) { pieces.emplace_back('s', space); });
  return pieces;
}

Pieces enginePieces(web::PageContainer& container, const std::string& text) {
  Pieces pieces;
  container.litehtml::document_container::split_text(
      text.c_str(), [&](const char* word) { pieces.emplace_back('w', word); },
      [&](const char* space) { pieces.emplace_back('s', space); });
  return pieces;
}

}  // namespace

// The page's text is cut into the pieces the engine cuts it into, so lines
// break at the same places: each Chinese character on its own, runs of
// other letters whole, each space its own; text the fast walk does not
// take (characters past 16 bits, broken UTF-8) goes to the engine.
TEST(TextPiecesTest, TextIsCutIntoTheEnginesPieces) {
  web::PagePictures pictures;
  web::PageContainer container("about:blank", pictures);
  const std::vector<std::string> texts = {
      "", "news", "a b", "  two  spaces ", "\t\n\r\f\v", "岚汐报事", "岚州地铁2号线东延段今日开通，沿线新增6座车站。",
      "中a中", "2025年", "café über", "\u3000全角\u3000", "\u4DFF\u4E00\u9FCC\u9FCD", "a😀b 岚😀", "\xFF\xFE a",
      "\xE4\xB8", "\xC0\xAF", "\xED\xA0\x80", "岚\xE6", "x\xF0\x9F\x98"};
  for (const auto& text : texts) EXPECT_EQ(ownPieces(container, text), enginePieces(container, text)) << text;

  // And mixtures of them.
  const std::vector<std::string> parts = {"岚", "汐", "a", "Z9", " ", "\n", "，", "。", "é", "😀", "\u9FCC", "\u9FCD",
                                          "\xE4", "\x80", "\t"};
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = random() % 12; n > 0; --n) text += parts[random() % parts.size()];
    ASSERT_EQ(ownPieces(container, text), enginePieces(container, text)) << text;
  }
}
