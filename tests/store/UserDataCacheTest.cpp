#include <gtest/gtest.h>

#include "support/TempHome.h"
#include "platform/foundation/UserDefaults.h"
#include "store/UserDataCache.h"

namespace {

struct Preference {
  const char* name;
  std::optional<std::string> (UserDataCache::*get)() const;
  void (UserDataCache::*set)(std::optional<std::string>);
};

const Preference kPreferences[] = {
    {"discloseTitleStr", &UserDataCache::discloseTitleStr, &UserDataCache::setDiscloseTitleStr},
    {"discloseContentStr", &UserDataCache::discloseContentStr, &UserDataCache::setDiscloseContentStr},
    {"FontSizeSetting", &UserDataCache::discloseFontSizeStr, &UserDataCache::setDiscloseFontSizeStr},
};

}  // namespace

TEST(UserDataCache, PreferencesSurviveAReloadOfTheDefaults) {
  TempHome home;
  auto& cache = UserDataCache::sharedInstance();
  auto& defaults = foundation::UserDefaults::standard();
  for (const auto& p : kPreferences) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ((cache.*p.get)(), std::nullopt);

    (cache.*p.set)("24 It's");
    defaults.reload();
    EXPECT_EQ((cache.*p.get)(), "24 It's");
    EXPECT_EQ(defaults.stringForKey(p.name), "24 It's");

    (cache.*p.set)("");
    defaults.reload();
    EXPECT_EQ((cache.*p.get)(), "");

    (cache.*p.set)(std::nullopt);
    defaults.reload();
    EXPECT_EQ((cache.*p.get)(), std::nullopt);
  }
}

// Every reader of the preference (the settings' mark, the tip page, the
// article) applies this one rule.
TEST(UserDataCache, TheFontSizeIsAStoredPositiveWholeNumberElseTwenty) {
  TempHome home;
  auto& cache = UserDataCache::sharedInstance();
  struct Row {
    std::optional<std::string> stored;
    int size;
  };
  for (const Row& row : {Row{std::nullopt, 20}, Row{"", 20}, Row{"20", 20}, Row{"18", 18}, Row{"26", 26},
                         Row{"abc", 20}, Row{"0", 20}, Row{"-22", 20}, Row{"24px", 20}, Row{"24 ", 20},
                         Row{"99999999999999", 20}}) {
    SCOPED_TRACE(row.stored.value_or("(none)"));
    cache.setDiscloseFontSizeStr(row.stored);
    EXPECT_EQ(cache.fontSize(), row.size);
  }
}

// A compose screen tells by the count whether the draft it knew still
// stands, so every write counts, and a count it cannot read starts anew.
TEST(UserDataCache, EveryWriteOfTheDraftCountsOneAndAnUnreadableCountIsZero) {
  TempHome home;
  auto& cache = UserDataCache::sharedInstance();
  auto& defaults = foundation::UserDefaults::standard();
  EXPECT_EQ(cache.discloseDraftGeneration(), 0u);
  EXPECT_EQ(cache.setDiscloseDraft("标题", "内容"), 1u);
  cache.setDiscloseTitleStr("新标题");
  cache.setDiscloseContentStr(std::nullopt);
  defaults.reload();
  EXPECT_EQ(cache.discloseDraftGeneration(), 3u);
  EXPECT_EQ(cache.discloseTitleStr(), "新标题");
  EXPECT_EQ(cache.discloseContentStr(), std::nullopt);

  for (const char* stored : {"", "abc", "-1", "2x", "99999999999999999999999"}) {
    SCOPED_TRACE(stored);
    defaults.setString("discloseDraftGeneration", stored);
    EXPECT_EQ(cache.discloseDraftGeneration(), 0u);
    EXPECT_EQ(cache.setDiscloseDraft("标题", std::nullopt), 1u);
  }
}

// What an earlier run of the app left on its way becomes the draft at the
// next compose screen; a list or an entry that cannot be read keeps
// nothing and writes over no draft, and all of it goes.
TEST(UserDataCache, TipsAnEarlierRunLeftOnTheirWayBecomeTheDraftOnlyWhenReadable) {
  TempHome home;
  auto& cache = UserDataCache::sharedInstance();
  auto& defaults = foundation::UserDefaults::standard();
  struct Row {
    const char* stored;
    std::optional<std::string> title;  // of the draft after; a draft from before there was a count stands before
  };
  const Row rows[] = {
      {"", "旧标题"},
      {"{", "旧标题"},
      {"{}", "旧标题"},
      {"[1, null]", "旧标题"},
      {R"([{"run":"x"}])", "旧标题"},
      {R"([{"run":"x","send":1,"title":1,"content":"内容"}])", "旧标题"},
      {R"([{"run":"x","send":1,"title":"新标题","content":"新内容","generation":0}])", "新标题"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    defaults.setString("discloseTitleStr", "旧标题");
    defaults.setString("discloseContentStr", "旧内容");
    defaults.removeObjectForKey("discloseDraftGeneration");
    defaults.setString("discloseSendingTips", row.stored);
    defaults.synchronize();
    const auto told = cache.keepTipsOfSendsCutShort();
    defaults.reload();
    // Only a readable tip is told of.
    EXPECT_EQ(told.size(), row.title == "新标题" ? 1u : 0u);
    EXPECT_EQ(cache.discloseTitleStr(), row.title);
    EXPECT_EQ(cache.discloseContentStr(), row.title == "旧标题" ? "旧内容" : "新内容");
    EXPECT_EQ(defaults.stringForKey("discloseSendingTips"), std::nullopt);
  }
}
