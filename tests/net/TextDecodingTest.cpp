#include <gtest/gtest.h>

#include "platform/net/ContentTypes.h"
#include "platform/net/TextDecoding.h"

namespace {

net::Bytes bytes(const std::string& text) { return net::Bytes(text.begin(), text.end()); }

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
  struct Case {
    const char* what;
    std::string contentType;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(net::decodePageText(bytes(c.body), c.contentType, ""), c.text);
  }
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
