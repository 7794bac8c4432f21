/*
 * Checks htmlToText against pairs of markup and expected text. Tags are dropped and paragraph, div
 * and line-break tags become single newlines. Known entities decode, and script, style and
 * comments vanish along with their content. Whitespace at line ends is trimmed, including
 * full-width and non-breaking spaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/HtmlText.h"

namespace {

TEST(HtmlText, MarkupGoesEntitiesAreDecodedAndParagraphsBreakLines) {
  struct Case {
    std::string html, text;
  };
  // Unknown or out-of-range entities, a lone ampersand, bare angle brackets and an unfinished tag
  // all pass through unchanged.
  const std::vector<Case> cases = {
      {"已转交", "已转交"},
      {"<p>您好，已转交。</p>", "您好，已转交。"},
      {"<p>&nbsp;&nbsp;经核实，问题已解决。</p>", "经核实，问题已解决。"},
      {"<P>一</P>\n\n<p>二</p><div>三<br/>四</div>", "一\n二\n三\n四"},
      {"<p style=\"x\">a &amp; b &lt;c&gt; &quot;d&quot;</p>", "a & b <c> \"d\""},
      {"&#20320;&#x597D;&#160;!&nbsp;", "你好!"},
      {"<script>alert('<p>x</p>')</script><style>p{}</style>正文<!-- <p>注释</p> -->", "正文"},
      {"a < b, c > d", "a < b, c > d"},
      {"&unknown; &#0; &#xD800; &#99999999; &", "&unknown; &#0; &#xD800; &#99999999; &"},
      {"  第一行  \n\n\t第二行\t", "第一行\n第二行"},
      {"<p>\u3000\u3000段首缩进\u00A0</p>", "段首缩进"},
      {"<p>未闭合", "未闭合"},
      {"<p", "<p"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlToText(c.html), c.text) << c.html;
}

}  // namespace
