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
