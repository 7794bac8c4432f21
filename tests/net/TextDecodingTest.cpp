#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "platform/net/ContentTypes.h"
#include "platform/net/ReplacingDecoder.h"
#include "platform/net/TextDecoding.h"
#include "support/TestText.h"

namespace {

net::Bytes bytes(const std::string& text) { return net::Bytes(text.begin(), text.end()); }

using testtext::inGbk;

// A news page of Chinese prose, a paragraph a link.
std::string prosePage(const std::vector<std::string>& paragraphs) {
  std::string page = "<!DOCTYPE html><html><head><title>岚汐报事</title></head><body>";
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    page += "<p><a href=\"/web/news/61000" + std::to_string(i) + ".html\">" + paragraphs[i] + "</a></p>\n";
  }
  return page + "</body></html>";
}

// A page's bytes as served and the text it reads as.
struct PageCase {
  const char* what;
  std::string contentType;
  std::string body;
  std::string text;
};

void expectPagesRead(std::span<const PageCase> cases) {
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(net::decodePageText(bytes(c.body), c.contentType, ""), c.text);
  }
}

TEST(TextDecodingTest, CharsetIsReadFromTheContentType) {
  EXPECT_EQ(net::charsetOfContentType("text/html; charset=GBK"), "GBK");
  EXPECT_EQ(net::charsetOfContentType("text/html;Charset=\"utf-8\" ; q=1"), "utf-8");
  EXPECT_EQ(net::charsetOfContentType("text/html"), "");
  EXPECT_EQ(net::charsetOfContentType(""), "");
}

TEST(TextDecodingTest, UndecodableBytesGiveTheEmptyText) {
  // Declared UTF-8 but not UTF-8; no charset and not GB 18030 either.
  EXPECT_EQ(net::decodeAnswerText(bytes("\xff\xfe"), "text/plain; charset=utf-8", ""), "");
  EXPECT_EQ(net::decodeAnswerText(bytes("\xff\xff"), "text/plain", ""), "");
  // A charset nobody knows falls back to the undeclared rule.
  EXPECT_EQ(net::decodeAnswerText(bytes("\xe1\xb0"), "text/plain; charset=x-unknown", ""), "岚");
  EXPECT_EQ(net::decodeAnswerText({}, "text/plain", ""), "");
  // A spelling of UTF-8 that only the converter takes still gets checked.
  EXPECT_EQ(net::decodeAnswerText(bytes("ok\xf6\x84\xb2\x8d"), "text/plain; charset=utf!-8", ""), "");
}

// A picture's, a sound's or a film's bytes are no text, whatever they
// would decode to: a camera photo is not run through a converter.
TEST(TextDecodingTest, MediaAnswersHaveNoText) {
  for (const char* type : {"image/jpeg", "IMAGE/PNG", "audio/mpeg", "video/mp4; charset=GBK"}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(net::decodeAnswerText(bytes("\xe1\xb0"), type, ""), "");
  }
  EXPECT_EQ(net::decodeAnswerText(bytes("\xe1\xb0"), "application/json", ""), "岚");
}

// A page reads as browsers read it: byte order mark, then the header's
// charset, then a meta in the first 1,024 bytes, then UTF-8 where valid,
// then GB 18030; what does not decode is U+FFFD, never the page's loss.
TEST(TextDecodingTest, PagesAreReadAsBrowsersReadThem) {
  using namespace std::string_literals;
  const std::string gbk = "\xe1\xb0\xcf\xab";  // 岚汐
  const std::string big5 = "\xa4\xa4";          // 中 in Big5, い in GB 18030
  const PageCase cases[] = {
      {"no charset, one 0xFF byte", "text/html", "<p>First</p><p>Sec\xFF" "ond</p><p>Third</p>",
       "<p>First</p><p>Sec\uFFFDond</p><p>Third</p>"},
      {"declared UTF-8, a byte that is not", "text/html; charset=utf-8", "<p>岚汐</p><p>报\xFF事</p>",
       "<p>岚汐</p><p>报\uFFFD事</p>"},
      // The header wins over the meta; E1 B0 starts a sequence that CF
      // breaks off, and CF AB is a letter of its own.
      {"GBK declared UTF-8", "text/html; charset=UTF-8", "<meta charset=gbk><p>" + gbk + "</p>",
       "<meta charset=gbk><p>\uFFFD\u03EB</p>"},
      {"GBK named by its meta only", "text/html", "<meta charset=\"gbk\"><p>" + gbk + "</p>",
       "<meta charset=\"gbk\"><p>岚汐</p>"},
      {"header charset over the meta's", "text/html; charset=gbk", "<meta charset=utf-8>" + gbk,
       "<meta charset=utf-8>岚汐"},
      {"UTF-8 mark over the header", "text/html; charset=gbk", "\xEF\xBB\xBF<p>岚汐</p>", "<p>岚汐</p>"},
      {"UTF-16 mark over the header", "text/html; charset=utf-8", "\xFF\xFEh\0i\0"s, "hi"},
      {"meta within 1,024 bytes", "text/html", std::string(900, ' ') + "<meta charset=windows-1252>caf\xe9!",
       std::string(900, ' ') + "<meta charset=windows-1252>café!"},
      {"meta past 1,024 bytes", "text/html", std::string(1100, ' ') + "<meta charset=windows-1252>caf\xe9!",
       std::string(1100, ' ') + "<meta charset=windows-1252>caf\uFFFD!"},
      {"unknown header label", "text/html; charset=x-no-such", "<p>岚汐</p>", "<p>岚汐</p>"},
      {"unknown header label, GBK", "text/html; charset=x-no-such", gbk, "岚汐"},
      {"unknown meta label, then a known one", "text/html", "<meta charset=x-no-such><meta charset=big5>" + big5,
       "<meta charset=x-no-such><meta charset=big5>中"},
      {"truncated at the end, UTF-8", "text/html; charset=utf-8", "岚汐\xe5\xb2", "岚汐\uFFFD"},
      {"truncated at the end, GBK", "text/html; charset=gbk", "\xe1\xb0\xcf", "岚\uFFFD"},
      {"UTF-8's longest starts", "text/html; charset=utf-8", "a\xF0\x80\x80" "b\xE1\xB0" "c",
       "a\uFFFD\uFFFD\uFFFDb\uFFFDc"},
      // 81 30 starts four bytes that A breaks off; 0x80 is the euro sign.
      {"GB 18030's errors", "text/html; charset=gbk", "a\x81" "0A\x80" "b\xFF", "a\uFFFD" "0A€b\uFFFD"},
      {"iso-8859-1 is windows-1252", "text/html; charset=ISO-8859-1", "\x80" "caf\xe9", "€café"},
      {"us-ascii is windows-1252", "text/html; charset=us-ascii", "\x80", "€"},
      {"gb2312 is GB 18030", "text/html; charset=gb2312", "\x81\x30\x81\x30", "\u0080"},
      {"big5", "text/html; charset=\"Big5\"", big5, "中"},
      {"http-equiv meta", "text/html",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">" + big5,
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">中"},
      {"content without http-equiv", "text/html", "<meta content=\"text/html; charset=big5\">" + big5,
       "<meta content=\"text/html; charset=big5\">い"},
      {"meta in a comment", "text/html", "<!-- <meta charset=big5> -->" + big5, "<!-- <meta charset=big5> -->い"},
      {"meta in an attribute", "text/html", "<a title='<meta charset=big5>'>" + big5,
       "<a title='<meta charset=big5>'>い"},
      {"meta naming UTF-16", "text/html", "<meta charset=utf-16>岚\xff", "<meta charset=utf-16>岚\uFFFD"},
      {"no charset, UTF-8", "text/html", "<p>岚汐</p>", "<p>岚汐</p>"},
      {"no charset, GBK", "text/html", gbk, "岚汐"},
      {"a picture", "image/png", "\x89PNG\r\n", ""},
  };
  expectPagesRead(cases);
}

// The text's characters as short paragraphs, each with a stray byte after
// its first character, `perByte` characters to a paragraph on average:
// the page as served, and as it reads.
struct StrayPage {
  std::string served, text;
};
StrayPage shortParagraphsWithStrayBytes(const std::string& prose, double perByte) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < prose.size();) {
    const auto lead = static_cast<unsigned char>(prose[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    characters.push_back(prose.substr(at, length));
    at += length;
  }
  std::vector<std::string> served, text;
  for (std::size_t paragraph = 0, from = 0; from < characters.size(); ++paragraph) {
    const auto to = std::min(characters.size(), static_cast<std::size_t>((paragraph + 1) * perByte + 0.5));
    std::string rest;
    for (std::size_t i = from + 1; i < to; ++i) rest += characters[i];
    served.push_back(characters[from] + "\xFF" + rest);
    text.push_back(characters[from] + "\uFFFD" + rest);
    from = to;
  }
  return {prosePage(served), prosePage(text)};
}

// A page nothing labels is UTF-8 when its multi-byte sequences nearly all
// are, whatever few bytes are not: GB 18030 reads almost any pairs of high
// bytes, so one character cut short must not make a UTF-8 page its nonsense.
// GBK text makes few well-formed UTF-8 sequences and still reads as GBK.
TEST(TextDecodingTest, AnUnlabeledPageReadsInTheEncodingMostOfItsBytesFit) {
  const std::vector<std::string> prose = {
      "岚州地铁二号线东延段今日开通，沿线新增6座车站，城东片区到市中心的通勤时间将缩短约20分钟。",
      "市民王女士说，以前每天早上要换乘两次公交，现在出门走五分钟就能坐上地铁。",
      "据介绍，东延段全长十二公里，工程历时四年，是今年全市重点民生项目之一。",
  };
  const std::string clean = prosePage(prose);
  // 乘 (E4 B9 98) cut to its first two bytes, as a text cut at a byte count leaves it.
  const std::size_t cutAt = clean.find("乘");
  const std::string cut = clean.substr(0, cutAt + 2) + clean.substr(cutAt + 3);
  const std::string cutText = clean.substr(0, cutAt) + "\uFFFD" + clean.substr(cutAt + 3);
  // In each paragraph a stray byte before its first character, one after
  // its third and a lead byte alone after its seventh (all three-byte ones).
  std::vector<std::string> strayProse, strayText;
  for (const std::string& paragraph : prose) {
    const std::string head = paragraph.substr(0, 9), middle = paragraph.substr(9, 12), tail = paragraph.substr(21);
    strayProse.push_back("\x80" + head + "\xFF" + middle + "\xE5 " + tail);
    strayText.push_back("\uFFFD" + head + "\uFFFD" + middle + "\uFFFD " + tail);
  }
  const std::string gbk = inGbk(clean);
  ASSERT_FALSE(gbk.empty());
  // A stray byte to each 2.3 and each 2.9 characters, the page's title and
  // its markup's ASCII counted in.
  const std::string allProse = prose[0] + prose[1] + prose[2];
  const StrayPage stray23 = shortParagraphsWithStrayBytes(allProse, 2.3);
  const StrayPage stray29 = shortParagraphsWithStrayBytes(allProse, 2.9);
  for (const auto& [page, ratio] : {std::pair{&stray23, 2.3}, std::pair{&stray29, 2.9}}) {
    const net::Utf8Tally tally = net::tallyUtf8(page->served);
    EXPECT_NEAR(static_cast<double>(tally.wellFormed) / tally.illFormed, ratio, 0.1);
  }
  // Headlines from the portal: in GBK the first makes eleven well-formed
  // sequences to ten that are not, its first half six to three.
  const std::string headline = "松溪古街灯会开幕 周边小区停车位告急", halfHeadline = "松溪古街灯会开幕";
  const auto firstCharacters = [&](std::size_t count) { return allProse.substr(0, 3 * count); };
  const PageCase cases[] = {
      {"clean UTF-8", "text/html", clean, clean},
      {"one character cut short", "text/html", cut, cutText},
      {"the page itself cut short", "text/html", clean.substr(0, cutAt + 2), clean.substr(0, cutAt) + "\uFFFD"},
      {"stray bytes in each paragraph", "text/html", prosePage(strayProse), prosePage(strayText)},
      {"GBK", "text/html", gbk, clean},
      {"GBK, its paragraphs alone", "text/html", inGbk(prose[0] + prose[1]), prose[0] + prose[1]},
      {"stray bytes, 2.3 characters to each", "text/html", stray23.served, stray23.text},
      {"stray bytes, 2.9 characters to each", "text/html", stray29.served, stray29.text},
      {"GBK, four characters", "text/html", inGbk(firstCharacters(4)), firstCharacters(4)},
      {"GBK, sixteen characters", "text/html", inGbk(firstCharacters(16)), firstCharacters(16)},
      {"GBK, a headline", "text/html", inGbk(headline), headline},
      {"GBK, half a headline", "text/html", inGbk(halfHeadline), halfHeadline},
      {"ASCII", "text/html", "<p><a href=\"one.html\">The first paragraph</a></p>",
       "<p><a href=\"one.html\">The first paragraph</a></p>"},
      // Labels rule over what the bytes look like.
      {"cut UTF-8 labelled GBK", "text/html; charset=gbk", cut, net::decodeReplacing(cut, net::Encoding::gb18030)},
      {"cut UTF-8 whose meta names GBK", "text/html", "<meta charset=gbk>" + cut,
       net::decodeReplacing("<meta charset=gbk>" + cut, net::Encoding::gb18030)},
      {"GBK labelled UTF-8", "text/html; charset=utf-8", gbk, net::decodeReplacing(gbk, net::Encoding::utf8)},
      {"GBK with a UTF-8 mark", "text/html", "\xEF\xBB\xBF" + gbk, net::decodeReplacing(gbk, net::Encoding::utf8)},
  };
  expectPagesRead(cases);
  // The rule falls back to the set it is given, not to GB 18030 alone.
  EXPECT_EQ(net::decodePageText(bytes("caf\xe9 au lait"), "text/html", "windows-1252"), "café au lait");
}

TEST(TextDecodingTest, FileContentTypesFollowTheExtension) {
  EXPECT_EQ(net::contentTypeForPath("/a/b/voice.mp3"), "audio/mpeg");
  EXPECT_EQ(net::contentTypeForPath("/a/b/photo.JPG"), "image/jpeg");
  EXPECT_EQ(net::contentTypeForPath("/a/b/clip.mp4"), "video/mp4");
  EXPECT_EQ(net::contentTypeForPath("/a/b/noextension"), "application/octet-stream");
  EXPECT_EQ(net::contentTypeForPath("/a.dir/file"), "application/octet-stream");
  EXPECT_EQ(net::lastPathComponent("/a/b/voice.mp3"), "voice.mp3");
  EXPECT_EQ(net::lastPathComponent("voice.mp3"), "voice.mp3");
}

}  // namespace
