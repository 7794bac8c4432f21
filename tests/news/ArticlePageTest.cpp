// The article's page as pure functions: the font size, the cleaning, the
// linked pictures' size and the escaping and sanitising of what the portal
// sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "news/ArticleHtml.h"
#include "news/ArticleLink.h"
#include "news/HtmlSanitizer.h"

namespace {

// Only "text-indent:2em;" and "TEXT-INDENT: 2em" are emptied; "text-indent: 2em;", with a space
// after the colon, stays. Ideographic spaces and &nbsp; go wherever they stand, so 岚州, 滨江 and 步道
// close up.
TEST(ArticlePageTest, CleaningTakesOutSpacesAndTheTwoIndentSpellingsOnly) {
  EXPECT_EQ(cleanArticleContent("<p style=\"text-indent:2em;\">　　岚州&nbsp;滨江　步道&nbsp;</p>"
                                "<p style=\"TEXT-INDENT: 2em\">甲</p><p style=\"text-indent: 2em;\">乙</p>"),
            "<p style=\"\">岚州滨江步道</p><p style=\"\">甲</p><p style=\"text-indent: 2em;\">乙</p>");
}

TEST(ArticlePageTest, LinkedPicturesFollowTheScreenWidth) {
  struct Row {
    double width;
    int pictureWidth, pictureHeight;
  };
  // Each row's picture is 30 pixels narrower than the screen, 375 giving 345, and the style
  // sheet's rule for linked pictures carries the same width and height.
  for (const Row& row : {Row{320, 290, 49}, Row{375, 345, 58}, Row{414, 384, 65}}) {
    EXPECT_EQ(linkedPictureWidth(row.width), row.pictureWidth);
    EXPECT_EQ(linkedPictureHeight(row.width), row.pictureHeight);
    const std::string page = articleHtml({}, 20, row.width);
    EXPECT_NE(page.find(".wrap .content div a img{width:" + std::to_string(row.pictureWidth) +
                        "px;height:" + std::to_string(row.pictureHeight) + "px;"),
              std::string::npos);
  }
}

TEST(ArticlePageTest, TitleSourceAndTimeAreTextAndAMissingOneIsEmpty) {
  // The fields run title, source, create time, content, html, comment count. The empty time leaves
  // only the four &nbsp; before "12345评", and markup in the title and source arrives as entities.
  // The missing field must not print as "(null)".
  const std::string page = articleHtml({"标题<b>加粗</b>&符号", "<i>岚州</i>日报", "", "", "", 12345}, 26, 375);
  EXPECT_NE(page.find("<div class=\"title\">标题&lt;b&gt;加粗&lt;/b&gt;&amp;符号</div>"), std::string::npos);
  EXPECT_NE(page.find("<div class=\"sub_title\">&lt;i&gt;岚州&lt;/i&gt;日报&nbsp;&nbsp;&nbsp;&nbsp;12345评</div>"),
            std::string::npos);
  EXPECT_NE(page.find("font-size:26px;}"), std::string::npos);
  EXPECT_EQ(page.find("(null)"), std::string::npos);
}

TEST(ArticlePageTest, SanitisingDropsWhatRunsAndKeepsWhatReads) {
  struct Row {
    const char* in;
    const char* out;
  };
  // The rows also pin the serialiser: attributes come back double-quoted with &quot;, void tags
  // lose their slash, stray end tags are dropped and an open b is closed, comments vanish, style
  // rules are compacted and an unknown element leaves its text. A javascript: href stays here;
  // articleLinkAddress refuses it when it is followed.
  for (const Row& row : {
           Row{"<p onclick=\"alert(1)\" class=\"a\">正文<script>document.title='x'</script></p>", "<p class=\"a\">正文</p>"},
           Row{"<iframe src=\"f.html\"><p>框内</p></iframe>后文", "后文"},
           Row{"<object data=\"x\"><embed src=\"x\"><p>内</p></object><frame src=\"f\">尾", "尾"},
           Row{"<img src=\"a.jpg\" ONERROR=\"alert(2)\" onload=\"x\">", "<img src=\"a.jpg\">"},
           Row{"<a href=\"javascript:alert(3)\">链接</a>", "<a href=\"javascript:alert(3)\">链接</a>"},
           Row{"<center><img src=\"a.jpg\"/></center>", "<center><img src=\"a.jpg\"></center>"},
           Row{"</div></div></body><b>粗", "<b>粗</b>"},
           Row{"a &lt; b &amp; <!-- 注释 -->c", "a &lt; b &amp; c"},
           Row{"<p title='\"&quot;'>x</p>", "<p title=\"&quot;&quot;\">x</p>"},
           Row{"<style>p > b {color:red}</style><x-tag>留下</x-tag>", "<style>p>b{color:red}</style>留下"},
           Row{"", ""},
       }) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(sanitizeHtmlFragment(row.in), row.out);
  }
}

// A drawing goes whole and a formula keeps its words: no style sheet in
// either reaches the page, where the engine would read it as any other.
TEST(ArticlePageTest, DrawingsGoFormulasKeepTheirWordsAndNoStyleLeavesThePageFlowOrFetchesMore) {
  struct Row {
    const char* in;
    const char* out;
  };
  // svg goes whole, text included; math loses its tags but keeps its words, giving "x=2". Inline
  // position:fixed or absolute, in any case, goes along with the top beside it, while relative and
  // an http background stay; file:, javascript: and expression values go. A style block loses
  // @import, @media, any rule that fixes position and a behavior declaration.
  for (const Row& row : {
           Row{"<svg><style>&lt;img src=x onerror=alert(1)&gt;</style></svg>", ""},
           Row{"<math><style>&lt;script&gt;alert(2)&lt;/script&gt;</style></math>", ""},
           Row{"<svg><style>p{position:fixed;color:red}</style></svg>", ""},
           Row{"<svg><style>div{background:url(http://other.test/a.png)}</style><text>图</text></svg><div>x</div>",
               "<div>x</div>"},
           Row{"<svg><xmp>&lt;img src=x&gt;</xmp></svg>", ""},
           Row{"<math><mi>x</mi><mo>=</mo><mtext><b>2</b><style>p{color:red}</style></mtext></math>", "x=2"},
           Row{"<div style=\"position:fixed;top:0;width:100%;height:100%;color:red\">盖</div>",
               "<div style=\"width:100%;height:100%;color:red\">盖</div>"},
           Row{"<p style=\"POSITION: absolute\">x</p>", "<p>x</p>"},
           Row{"<p style=\"position:relative;background:url(http://p.test/a.png) no-repeat\">x</p>",
               "<p style=\"position:relative;background:url(http://p.test/a.png) no-repeat\">x</p>"},
           Row{"<p style=\"background:url(file:///etc/passwd);background-image:url( 'javascript:x' );"
               "width:expression(alert(1));color:blue\">x</p>",
               "<p style=\"color:blue\">x</p>"},
           Row{"<style>@import url(http://t.test/x.css);.wrap{position:fixed;top:0}"
               "@media all{p{color:red}}p{color:blue;behavior:url(x.htc)}</style>",
               "<style>p{color:blue}</style>"},
           Row{"<style>p{color:red}</style><b>x</b>", "<style>p{color:red}</style><b>x</b>"},
       }) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(sanitizeHtmlFragment(row.in), row.out);
  }
}

TEST(ArticlePageTest, AWholePageIsSanitisedAsAPieceAndKeepsItsHead) {
  // The doctype is capitalised, html, head and body are supplied, and the title and style are put
  // in the head; the style loses position:fixed as it would in a fragment.
  EXPECT_EQ(sanitizeHtmlPage("<!doctype html><title>规定</title><style>h1{color:red;position:fixed}</style>"
                             "<script>x()</script><h1 onclick=\"y()\">管理规定</h1><iframe src=\"f.html\"></iframe>"),
            "<!DOCTYPE html><html><head><title>规定</title><style>h1{color:red}</style></head>"
            "<body><h1>管理规定</h1></body></html>");
}

TEST(ArticlePageTest, HostileNestingIsSanitisedWithinTheBoundsAndKeepsItsText) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  deep += "深处";
  // Each surviving element gives an opening and a closing '<', so half the count bounds the
  // elements kept at 256, and the text at the bottom still comes through.
  const std::string out = sanitizeHtmlFragment(deep);
  EXPECT_NE(out.find("深处"), std::string::npos);
  EXPECT_LE(std::count(out.begin(), out.end(), '<') / 2, 256);
}

TEST(ArticlePageTest, LinksLeadToTheInAppPageOnlyOverHttp) {
  struct Row {
    const char* url;
    std::optional<std::string> address;
  };
  for (const Row& row : {
           // The prefix "discloseappqazwsxedc" before an http or https address yields that
           // address, the second row cutting everything from a later "qazwsxedc" on; the prefix
           // alone, the bare "discloseapp" and the other schemes listed give nothing.
           Row{"discloseappqazwsxedchttp://127.0.0.1:8/web/ad.html", "http://127.0.0.1:8/web/ad.html"},
           Row{"discloseappqazwsxedchttps://a.example/x?y=1qazwsxedcrest", "https://a.example/x?y=1"},
           Row{"discloseappqazwsxedcjavascript:alert(4)", std::nullopt},
           Row{"discloseappqazwsxedc", std::nullopt},
           Row{"https://127.0.0.1:1/plain.html", "https://127.0.0.1:1/plain.html"},
           Row{"http://a.example/", "http://a.example/"},
           Row{"tel:12345", std::nullopt},
           Row{"file:///etc/passwd", std::nullopt},
           Row{"javascript:alert(3)", std::nullopt},
           Row{"about:blank", std::nullopt},
           Row{"discloseapp", std::nullopt},
       }) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(articleLinkAddress(row.url), row.address);
  }
}

}  // namespace
