#include "platform/pagewire/PlainPage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/ProcessState.h"

namespace {

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// The blocks as texts, a picture as "[w×h]".
std::vector<std::string> blocksOf(const std::string& html) {
  std::vector<std::string> out;
  const web::PlainPage page(html);
  for (const auto& block : page.blocks()) {
    out.push_back(block.isPicture ? "[" + std::to_string(int(block.pictureWidth)) + "x" +
                                        std::to_string(int(block.pictureHeight)) + "]"
                                  : block.text);
  }
  return out;
}

// What a page shows while the engine is late: its words in the blocks that
// hold them, the common entities read, nothing of what never shows, and a
// picture's place.
TEST(PlainPageTest, APageReadsAsItsParagraphsAndPictures) {
  struct Row {
    std::string html;
    std::vector<std::string> blocks;
  };
  const std::vector<Row> rows = {
      {"<html><head><title>题</title><style>p{}</style><script>x<y</script></head>"
       "<body><h1>岚汐  报事</h1><p>第一段\n<b>加粗</b>  文字</p>尾</body></html>",
       {"岚汐 报事", "第一段 加粗 文字", "尾"}},
      {"<p>a &amp; b &lt;c&gt; &quot;d&quot; &#21834; &#x5C9A; &nbsp;e &bogus; & f</p>",
       {"a & b <c> \"d\" 啊 岚 e &bogus; & f"}},
      {"<div>上<svg><style>.t{}</style><text>图中字</text><math><mi>x</mi></math></svg>下</div>", {"上下"}},
      {"<p>前<img src=\"a.png\" width=\"100\" height=\"50\">后<img src='b.png'></p>", {"前", "[100x50]", "后", "[0x0]"}},
      {"<ul><li>一</li><li>二<br>三</li></ul><table><tr><td>格</td><td>子</td></tr></table>",
       {"一", "二", "三", "格", "子"}},
      {"<p>1 < 2 and <3 <!-- note --> <!DOCTYPE x> ok</p><textarea><p>not</p></textarea>", {"1 < 2 and <3 ok"}},
      {"<a href=\"x\" title='a>b'>链接</a><p unclosed=\"", {"链接"}},
  };
  for (const Row& row : rows) EXPECT_EQ(blocksOf(row.html), row.blocks) << row.html;
}

// However large or deep the page, the reading keeps the first of its text
// in blocks of a bounded length, and says where it cut the page short.
TEST(PlainPageTest, ALargePageIsReadInBoundedBlocksAndEndsInAnEllipsisWhereCut) {
  const web::PlainPage deep(repeated("<div><b>", 100000) + "深处" + repeated("</b></div>", 100000));
  ASSERT_EQ(deep.blocks().size(), 1u);
  EXPECT_EQ(deep.blocks()[0].text, "深处");

  const web::PlainPage words("<p>" + repeated("word ", 40000) + "</p>");
  std::size_t text = 0;
  for (const auto& block : words.blocks()) {
    EXPECT_LE(block.text.size(), web::PlainPage::kLongestBlock + 8);
    text += block.text.size();
  }
  EXPECT_GT(words.blocks().size(), 1u);
  EXPECT_LE(text, web::PlainPage::kMostText + 8);
  EXPECT_TRUE(words.blocks().back().text.ends_with("\u2026"));

  const web::PlainPage cjk("<p>" + repeated("岚", 5000) + "</p>");
  for (const auto& block : cjk.blocks()) EXPECT_LE(block.text.size(), 2 * web::PlainPage::kLongestBlock + 3);

  // Read in one pass whatever the page holds: an "&" looks a few bytes on
  // for its ";", a "<" to its tag's end, which an unclosed one never meets.
  const web::PlainPage ampersands(repeated("a&b", 200000));
  EXPECT_EQ(ampersands.blocks()[0].text.substr(0, 6), "a&ba&b");
  const web::PlainPage unclosed("<p>前</p>" + repeated("<a <b ", 100000));
  EXPECT_EQ(unclosed.blocks().size(), 1u);

  const web::PlainPage floats(repeated("<div style=\"float:left\">浮</div>", 20000));
  EXPECT_EQ(floats.blocks().size(), web::PlainPage::kMostBlocks);
  EXPECT_TRUE(floats.blocks().back().text.ends_with("\u2026"));
}

// Laid out, the reading's paragraphs stand one under the other within the
// width, line by line (so that a frame draws as many lines as its work
// holds), each picture a box of its written size or the width's.
TEST(PlainPageTest, TheReadingIsDrawnLineByLineWithinTheWidth) {
  harness::resetProcessState();
  const web::PlainPage page("<p>" + repeated("岚汐报事 ", 60) + "</p><img width=\"1000\" height=\"500\"><p>尾</p>");
  const web::PageDrawing drawing = page.drawing(375);
  EXPECT_EQ(drawing.size().width, 375);
  EXPECT_GT(drawing.size().height, 100 + (375 - 16) / 2.0);
  const std::vector<std::string_view> texts = drawing.texts();
  ASSERT_GT(texts.size(), 4u);
  EXPECT_EQ(drawing.items(), texts.size() + 1);  // the picture's box
  EXPECT_EQ(texts.back(), "尾");
  std::string lines;
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) lines += texts[i];
  EXPECT_EQ(lines, page.blocks().front().text);
  harness::resetProcessState();
}

}  // namespace
