/*
 * Checks that an enciphered profile answer is deciphered and parsed into the response message, and
 * that only the facade's takeProfile copies its text fields into the shared login user. It also
 * checks the verdicts of the profile-write answer and how the splash feed keeps its entries. The
 * fixture's SetUp puts a known old user into the MemFacade singleton. That state outlives each
 * case, so the table-driven test calls SetUp again for every row.
 */
#include <gtest/gtest.h>

#include "api/DES3Util.h"
#include "api/MemFacade.h"
#include "api/MessagesParse.h"
#include "api/SrvGetGuangGaoRespMsg.h"
#include "api/SrvGetModifyInformationRespMsg.h"
#include "api/SrvGetUserInformationRespMsg.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

using foundation::Json;

namespace {

// The portal's enciphered profile answer: the field cipher's Base64 text of
// the JSON, zero-filled up to whole blocks.
std::string enciphered(const std::string& plain) { return DES3Util::AES128Encrypt(plain).value(); }

// The login user lives in the MemFacade singleton. Each case starts from a fresh user with known
// old values, so an expectation can tell whether an answer changed it.
class MessagesProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    auto user = std::make_shared<SrvUserData>();
    user->name = "旧名";
    user->phone = "100";
    user->address = "旧址";
    MemFacade::shareInstance().loginUser = user;
  }
  // Dereferences the shared pointer, so SetUp must have installed a user first.
  SrvUserData& loginUser() { return *MemFacade::shareInstance().loginUser; }
  // The answer as the road handles it: parsed on a worker, taken into the
  // login state by the facade on the main thread.
  std::shared_ptr<SrvGetUserInformationRespMsg> answer(const std::string& body) {
    auto resp = parseAnswer<SrvGetUserInformationRespMsg>(body);
    // takeProfile is called even for failed answers; the tests rely on it leaving the user
    // untouched then.
    MemFacade::shareInstance().takeProfile(*resp);
    return resp;
  }
};

}  // namespace

TEST_F(MessagesProfile, EncipheredAnswerFillsTheLoginUser) {
  // Collects every log line written during the test so the loop at the end can scan them.
  foundation::LogCapture logs;
  // 16 bytes of JSON... and more: the fill runs to the next whole block.
  std::string plain = R"({"userinfo":{"name":"张三丰","phone":"13800000000","address":"东湖路8号"}})";
  // The parser, on its worker, leaves the login state alone.
  EXPECT_EQ(parseAnswer<SrvGetUserInformationRespMsg>(enciphered(plain))->name, "张三丰");
  // The bare parse filled only the response; the user still holds SetUp's name.
  EXPECT_EQ(loginUser().name, "旧名");
  auto resp = answer(enciphered(plain));
  EXPECT_EQ(resp->m_returnCode, 0);
  EXPECT_EQ(resp->name, "张三丰");
  EXPECT_EQ(loginUser().name, "张三丰");
  EXPECT_EQ(loginUser().phone, "13800000000");
  EXPECT_EQ(loginUser().address, "东湖路8号");
  // No line may carry the phone number or the JSON key, so neither the deciphered body nor the
  // field values may be logged.
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.find("13800000000"), std::string::npos) << line;
    EXPECT_EQ(line.find("userinfo"), std::string::npos) << line;
  }
}

TEST_F(MessagesProfile, OnlyTextFieldsChangeTheProfile) {
  struct Case {
    std::string plain;
    int returnCode;
    std::string name, phone, address;
  };
  // Only string values change a field: a numeric phone and a null address keep the old values. A
  // non-object userinfo still returns 0, while a missing userinfo key, a top-level array or
  // non-JSON text returns -1.
  const Case cases[] = {
      {R"({"userinfo":{"name":"李四"}})", 0, "李四", "100", "旧址"},
      {R"({"userinfo":{"phone":13800000000,"address":null}})", 0, "旧名", "100", "旧址"},
      {R"({"userinfo":null})", 0, "旧名", "100", "旧址"},
      {R"({"userinfo":"text"})", 0, "旧名", "100", "旧址"},
      {R"({"user":{"name":"王五"}})", -1, "旧名", "100", "旧址"},
      {R"(["userinfo"])", -1, "旧名", "100", "旧址"},
      {"not json", -1, "旧名", "100", "旧址"},
  };
  for (const auto& c : cases) {
    // gtest runs SetUp once per test, not per row, so without this call a row would see the name
    // left by the previous one.
    SetUp();
    auto resp = answer(enciphered(c.plain));
    EXPECT_EQ(resp->m_returnCode, c.returnCode) << c.plain;
    EXPECT_EQ(loginUser().name, c.name) << c.plain;
    EXPECT_EQ(loginUser().phone, c.phone) << c.plain;
    EXPECT_EQ(loginUser().address, c.address) << c.plain;
  }
}

TEST_F(MessagesProfile, UndecipherableAnswerChangesNothing) {
  // None of these bodies is the field cipher's output, including plain JSON sent unenciphered, and
  // each must give -1 with the user unchanged.
  for (const std::string body : {"", "not base64!", "QUJD", R"({"userinfo":{"name":"x"}})"}) {
    auto resp = answer(body);
    EXPECT_EQ(resp->m_returnCode, -1) << body;
    EXPECT_EQ(loginUser().name, "旧名") << body;
  }
  auto failed = std::make_shared<SrvGetUserInformationRespMsg>();
  // A good enciphered body with status 500 gives network code -5 and return code -1, so the status
  // is judged before the body.
  failed->parseJsonWithJsonString(enciphered(R"({"userinfo":{"name":"x"}})"), 500, SrvRespMsg::kNoFailure);
  EXPECT_EQ(failed->m_NetWorkCode, -5);
  EXPECT_EQ(failed->m_returnCode, -1);
  EXPECT_EQ(loginUser().name, "旧名");
}

// Only a state of 1, as a number or as the string "1", gives 0. The message text reaches errorMSg
// only on failure, so "ok" on success leaves it empty.
TEST(MessagesProfileWrite, StateVerdicts) {
  struct Case {
    std::string body;
    int returnCode;
    std::string errorMSg;
  };
  const Case cases[] = {
      {R"({"state":1,"mess":"ok"})", 0, ""},
      {R"({"state":"1"})", 0, ""},
      {R"({"state":0,"mess":"手机号有误"})", -1, "手机号有误"},
      {R"({"mess":"无状态"})", -1, "无状态"},
      {R"({"state":2})", -1, ""},
      {"", -1, ""},
  };
  for (const auto& c : cases) {
    auto resp = parseAnswer<SrvGetModifyInformationRespMsg>(c.body);
    EXPECT_EQ(resp->m_returnCode, c.returnCode) << c.body;
    EXPECT_EQ(resp->errorMSg, c.errorMSg) << c.body;
  }
}

// Entries are kept as raw JSON objects: a string height stays a string and a missing delay stays
// missing.
TEST(MessagesSplashFeed, EntriesAreKeptAsTheyCame) {
  Json feed = {{"data",
                {{{"height", 1334}, {"picScr", "https://s/1334.jpg"}, {"link", "https://s/a"}, {"delay", 4}},
                 {{"height", "2208"}, {"picScr", "https://s/2208.jpg"}, {"link", ""}}}}};
  auto resp = parseAnswer<SrvGetGuangGaoRespMsg>(feed.dump());
  EXPECT_EQ(resp->m_returnCode, 0);
  ASSERT_EQ(resp->entries.size(), 2u);
  EXPECT_EQ(resp->entries[0], feed["data"][0]);
  EXPECT_EQ(resp->entries[1]["height"], "2208");
  EXPECT_FALSE(resp->entries[1].contains("delay"));

  auto empty = parseAnswer<SrvGetGuangGaoRespMsg>(R"({"data":[]})");
  EXPECT_EQ(empty->m_returnCode, 0);
  EXPECT_TRUE(empty->entries.empty());
  // A data value that is an object, null or absent, or a body that is a top-level array, gives -1
  // and no entries.
  for (const std::string body : {R"({"data":{"height":1}})", R"({"data":null})", R"({"other":[]})", "[1]"}) {
    auto failed = parseAnswer<SrvGetGuangGaoRespMsg>(body);
    EXPECT_EQ(failed->m_returnCode, -1) << body;
    EXPECT_TRUE(failed->entries.empty()) << body;
  }
}
