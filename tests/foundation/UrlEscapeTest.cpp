/*
 * Tests the URL escapers: escapeUrl escapes only what may not stand in a URL, and
 * escapeUrlComponent keeps only unreserved characters, with unescapeUrl as its inverse.
 */
#include <gtest/gtest.h>

#include "platform/foundation/UrlEscape.h"

using namespace foundation;

TEST(UrlEscapeTest, WholeUrlEscapesOnlyWhatMayNotStandInAUrl) {
  // A valid escape such as %2B is kept. A % not followed by two hex digits becomes %25.
  const std::pair<std::string, std::string> cases[] = {
      {"http://h:8/api/search/title/新闻 上海",
       "http://h:8/api/search/title/%E6%96%B0%E9%97%BB%20%E4%B8%8A%E6%B5%B7"},
      {"http://h/p?a=1&b=c/d#top", "http://h/p?a=1&b=c/d#top"},
      {"!$&'()*+,;=:@[]-._~", "!$&'()*+,;=:@[]-._~"},
      {"a%2Bb%e6", "a%2Bb%e6"},
      {"100% %zz %4", "100%25%20%25zz%20%254"},
      {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"a\nb\x7f", "a%0Ab%7F"},
  };
  for (const auto& [url, escaped] : cases) EXPECT_EQ(escapeUrl(url), escaped) << url;
}

TEST(UrlEscapeTest, ComponentKeepsOnlyUnreservedAndUnescapeReverses) {
  const std::pair<std::string, std::string> cases[] = {
      {"a+b/c=", "a%2Bb%2Fc%3D"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"新 %", "%E6%96%B0%20%25"},
  };
  for (const auto& [value, escaped] : cases) {
    EXPECT_EQ(escapeUrlComponent(value), escaped);
    EXPECT_EQ(unescapeUrl(escaped), value);
  }
  // Malformed escapes and '+' pass through unchanged, and lowercase hex decodes.
  EXPECT_EQ(unescapeUrl("%zz%4+%e6%96%b0"), "%zz%4+新");
}
