#include <gtest/gtest.h>

#include "platform/foundation/FileUrl.h"

TEST(FileUrl, APathComesBackUnchangedAndOtherUrlsHaveNone) {
  for (std::string path : {"/tmp/a.mp3", "/数据/岚汐 报事/20261212-1.mov", "/a%20b/#?.mp4"}) {
    std::string url = foundation::fileUrlWithPath(path);
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_EQ(foundation::pathOfFileUrl(url), path);
  }
  EXPECT_EQ(foundation::pathOfFileUrl("http://host/a.mp3"), std::nullopt);
  EXPECT_EQ(foundation::pathOfFileUrl("file://relative"), std::nullopt);
}
