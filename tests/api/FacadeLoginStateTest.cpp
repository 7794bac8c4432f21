#include <gtest/gtest.h>

#include "api/MemFacade.h"
#include "support/ReaderFixture.h"
#include "support/TempHome.h"
#include "store/MtSqlInterFace.h"

namespace {

std::shared_ptr<SrvDisCloseData> tip(const std::string& id) {
  auto t = std::make_shared<SrvDisCloseData>();
  t->m_id = id;
  return t;
}

std::shared_ptr<SrvNewsData> news(const std::string& id, const std::string& featureId = "") {
  auto n = std::make_shared<SrvNewsData>();
  n->m_id = id;
  n->featureId = featureId;
  return n;
}

}  // namespace

TEST(FacadeLoginState, G_tkOfTheLoginKey) {
  constexpr std::int32_t kSeed = 5381;
  EXPECT_EQ(MemFacade::getG_tk(""), kSeed);
  // h = h * 33 + c over "abc", in 32-bit arithmetic.
  EXPECT_EQ(MemFacade::getG_tk("abc"), 193485963);
  // Long keys wrap around; the top bit is always cleared.
  for (const char* key : {"@QxYv3kLmN8pRt2", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "密钥"})
    EXPECT_GE(MemFacade::getG_tk(key), 0) << key;
  // A character counts once, by the first byte of its UTF-8 form taken signed.
  std::uint32_t h = 5381u * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(0xE5)));
  EXPECT_EQ(MemFacade::getG_tk("\xE5\xAF\x86"), static_cast<std::int32_t>(h & 0x7FFFFFFFu));
}

TEST(FacadeLoginState, PercentEscapeOfEncipheredValues) {
  EXPECT_EQ(MemFacade::encodeToPercentEscapeString("a+b/c="), "a%2Bb%2Fc%3D");
  EXPECT_EQ(MemFacade::encodeToPercentEscapeString("!*'();:@&=+$,/?%#[] 汐"),
            "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20%E6%B1%90");
  EXPECT_EQ(MemFacade::encodeToPercentEscapeString("Az09-._~"), "Az09-._~");
}

class FacadeLoggedIn : public harness::ReaderFixture {};

TEST_F(FacadeLoggedIn, LoginCookieCarriesKeyAndUin) {
  reader.loggedIn({.uin = "o0000123456", .key = "@k3y"});
  const std::string cookie = MemFacade::shareInstance().LoginCookie();
  EXPECT_EQ(cookie.rfind("skey=@k3y;uin=o0000123456;Path=/;Domain=", 0), 0u) << cookie;
  EXPECT_TRUE(cookie.ends_with(";expires=End Of Session")) << cookie;
}

TEST(FacadeLoginState, LoginUserIsMadeWithTheFacade) {
  ASSERT_TRUE(MemFacade::shareInstance().loginUser);
  EXPECT_EQ(&MemFacade::shareInstance(), &MemFacade::shareInstance());
}

// The read marks load from the store on the first read test; an addition
// before that load is left to the load, which finds the stored mark.
TEST(FacadeLoginState, ReadMarksMirrorTheStore) {
  TempHome home;
  MemFacade& facade = MemFacade::shareInstance();
  facade.readedArr.reset();
  MtSqlInterFace& store = MtSqlInterFace::shareInstance();

  auto stored = tip("5");
  ASSERT_TRUE(store.addToReaded(stored));
  facade.addReaded(*stored);
  EXPECT_FALSE(facade.readedArr);

  EXPECT_TRUE(facade.isReaded(*stored));
  ASSERT_TRUE(facade.readedArr);
  EXPECT_EQ(facade.readedArr->size(), 1u);

  // A tip and a news item with the same id have different marks.
  auto article = news("7");
  facade.addReaded(*tip("7"));
  facade.addReaded(*tip("7"));
  EXPECT_EQ(facade.readedArr->size(), 2u);
  EXPECT_TRUE(facade.isReaded(*tip("7")));
  EXPECT_FALSE(facade.isReaded(*article));
  facade.addReaded(*article);
  EXPECT_TRUE(facade.isReaded(*article));

  // A topic entry is marked by its topic, whatever its own id.
  facade.addReaded(*news("1", "3"));
  EXPECT_TRUE(facade.isReaded(*news("99", "3")));
  EXPECT_FALSE(facade.isReaded(*news("1")));
  facade.readedArr.reset();
}

TEST(FacadeLoginState, ReadMarksOfAFreshInstallAreEmpty) {
  TempHome home;
  MemFacade& facade = MemFacade::shareInstance();
  facade.readedArr.reset();
  EXPECT_FALSE(facade.isReaded(*news("1")));
  ASSERT_TRUE(facade.readedArr);
  EXPECT_TRUE(facade.readedArr->empty());
  facade.addReaded(*news("1"));
  EXPECT_TRUE(facade.isReaded(*news("1")));
  facade.readedArr.reset();
}
