/*
 * Drives MemFacade request calls end to end against the portal of a logged-in reader and checks
 * both sides of each exchange. On the portal side it checks the method, path, raw query, headers
 * and form that arrived; on the other side, the typed response handed back to the requesting
 * delegate. exchange points the request at a Requester, makes the facade call, and runs the main
 * loop until a new answer is recorded. Each table row then compares the portal's single recorded
 * request with its Arrived and runs a check on the response. Further tests pin down escaping of
 * outside values, paging of the comment list, and comment posts without a target or login.
 */
#include <gtest/gtest.h>

#include <functional>

#include "api/DES3Util.h"
#include "api/MemFacade.h"
#include "api/SrvGetArticleIdByTargetIdReqMsg.h"
#include "api/SrvGetArticleIdByTargetIdRespMsg.h"
#include "api/SrvGetCommentsListReqMsg.h"
#include "api/SrvGetCommentsListRespMsg.h"
#include "api/SrvGetDiscloseDetailReqMsg.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "api/SrvGetDisclosesListReqMsg.h"
#include "api/SrvGetDisclosesListRespMsg.h"
#include "api/SrvGetFeaturesReqMsg.h"
#include "api/SrvGetFeaturesRespMsg.h"
#include "api/SrvGetFocusListReqMsg.h"
#include "api/SrvGetFocusListRespMsg.h"
#include "api/SrvGetGuangGaoReqMsg.h"
#include "api/SrvGetGuangGaoRespMsg.h"
#include "api/SrvGetMessageDetailReqMsg.h"
#include "api/SrvGetMessageDetailRespMsg.h"
#include "api/SrvGetMessageReqMsg.h"
#include "api/SrvGetMessageRespMsg.h"
#include "api/SrvGetModifyInformationReqMsg.h"
#include "api/SrvGetModifyInformationRespMsg.h"
#include "api/SrvGetMyReportsListReqMsg.h"
#include "api/SrvGetMyReportsListRespMsg.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "api/SrvGetNewsListReqMsg.h"
#include "api/SrvGetNewsListRespMsg.h"
#include "api/SrvGetUserInformationReqMsg.h"
#include "api/SrvGetUserInformationRespMsg.h"
#include "api/SrvSubmitCommentReqMsg.h"
#include "api/SrvSubmitCommentRespMsg.h"
#include "support/ReaderFixture.h"
#include "model/SrvCommentData.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvMessageData.h"
#include "platform/foundation/RunLoop.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A screen as the road sees it: it keeps every answer and what the profile
// held when the answer arrived.
class Requester : public SrvResponseDelegate {
 public:
  // The facade calls this with each answer. Recording loginUser's name here shows what the profile
  // held at the moment the delegate heard back, which the profile rows rely on.
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override {
    answers.emplace_back(req, resp);
    profileNames.push_back(MemFacade::shareInstance().loginUser->name);
  }
  std::vector<std::pair<std::shared_ptr<SrvReqMsg>, std::shared_ptr<SrvRespMsg>>> answers;
  std::vector<std::string> profileNames;
};

// What the portal must have received.
struct Arrived {
  std::string method;
  std::string path;
  std::string query;  // raw, as sent
  Fields headers;     // must be among the request's headers
  Fields form;        // the whole form, in order
};

// Both forms of the account appear on the wire. The bare number goes in query fields such as
// account and uin; kUin goes in form fields, cookies and accountid.
const char* const kAccount = "12345678";
const char* const kUin = "o0012345678";
const char* const kKey = "@Lk93xQ";

// The expected wire form of an enciphered profile field: DES3Util's AES-128 output,
// percent-escaped so that '+', '/' and '=' survive the form. value() throws and fails the test if
// no cipher text came back.
std::string encrypted(const std::string& plain) {
  return MemFacade::encodeToPercentEscapeString(DES3Util::AES128Encrypt(plain).value());
}

// The road on a reader's device, with the real clock, logged in.
class FacadeRoad : public ::testing::Test {
 protected:
  // Logs in with an empty nickname and avatar; the profile read row later fills loginUser from the
  // portal.
  void SetUp() override {
    ASSERT_TRUE(reader.started());
    reader.loggedIn({.number = kAccount, .uin = kUin, .key = kKey, .nickName = "", .avatar = ""});
  }

  // Sends one message through the facade and waits for its answer.
  template <class Req>
  std::shared_ptr<SrvRespMsg> exchange(std::shared_ptr<Req> req,
                                       void (MemFacade::*call)(const std::shared_ptr<Req>&)) {
    // The delegate has to be set before the call, since the facade reports the answer to it.
    req->m_delegate = requester;
    // Counting the answers before the call lets the wait tell this answer from earlier ones.
    const std::size_t before = requester->answers.size();
    (facade.*call)(req);
    foundation::RunLoop::main().runUntil([&] { return requester->answers.size() > before; });
    // runUntil can stop without a new answer; returning nullptr then makes the row fail with "no
    // answer".
    if (requester->answers.size() == before) return nullptr;
    // The newest answer must belong to this very request object.
    EXPECT_EQ(requester->answers.back().first, req);
    return requester->answers.back().second;
  }

  harness::Reader reader{harness::kScreen375x667, harness::AppHarness::Clock::real};
  portalsim::PortalSim& sim = reader.sim();
  MemFacade& facade = MemFacade::shareInstance();
  std::shared_ptr<Requester> requester = std::make_shared<Requester>();
};

// dynamic_cast on a reference throws std::bad_cast when the response has another type, so a wrong
// response type fails the row instead of being read as the wrong type.
template <class Resp>
Resp& as(SrvRespMsg& resp) {
  return dynamic_cast<Resp&>(resp);
}

}  // namespace

// Every facade call against the portal: what arrived there, and what came back.
TEST_F(FacadeRoad, EveryCallArrivesAndComesBackFilled) {
  struct Row {
    const char* name;
    std::function<std::shared_ptr<SrvRespMsg>()> send;
    Arrived arrived;
    std::function<void(SrvRespMsg&)> check;
  };
  // Rows run in order and share the logged-in facade. The profile write and the second read depend
  // on the rows before them.
  const Row rows[] = {
      {"news list",
       [&] {
         auto req = std::make_shared<SrvGetNewsListReqMsg>();
         req->num = "20";
         req->pageno = "1";
         return exchange(req, &MemFacade::getNewsList);
       },
       {"GET", "/api/news/getindexlist", "num=20&pageno=1", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetNewsListRespMsg>(r);
         // One answer fills both lists: 20 entries, plus 4 focus entries flagged isFocus "1".
         ASSERT_EQ(resp.m_data.size(), 20u);
         EXPECT_EQ(resp.m_data[0]->m_id, "610005");
         ASSERT_EQ(resp.focusArr.size(), 4u);
         EXPECT_EQ(resp.focusArr[0]->m_id, "610001");
         EXPECT_EQ(resp.focusArr[0]->isFocus, "1");
       }},
      {"article by news id",
       [&] {
         auto req = std::make_shared<SrvGetNewsDetailReqMsg>();
         req->nnewid = "610001";
         return exchange(req, &MemFacade::getNewsDetail);
       },
       {"GET", "/api/news/Getnews", "id=610001", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetNewsDetailRespMsg>(r);
         ASSERT_TRUE(resp.detailData);
         EXPECT_EQ(resp.detailData->m_id, "610001");
         EXPECT_EQ(resp.detailData->create_time, "03-28 08:00");
         EXPECT_EQ(resp.detailData->content.find("<center>"), std::string::npos);
         // The detail carries the comment target 2741001, which the comment rows below use.
         EXPECT_EQ(resp.detailData->targetId, "2741001");
       }},
      {"article by article id",
       [&] {
         auto req = std::make_shared<SrvGetNewsDetailReqMsg>();
         // An article id goes out as articleid and resolves to the same news item as the id row.
         req->articleId = "880100";
         return exchange(req, &MemFacade::getNewsDetail);
       },
       {"GET", "/api/news/Getnews", "articleid=880100", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetNewsDetailRespMsg>(r);
         ASSERT_TRUE(resp.detailData);
         EXPECT_EQ(resp.detailData->m_id, "610001");
       }},
      {"special topic",
       [&] {
         auto req = std::make_shared<SrvGetFeaturesReqMsg>();
         req->featuresId = "301";
         return exchange(req, &MemFacade::getFeaturesList);
       },
       {"GET", "/api/news/GetSubject", "id=301", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetFeaturesRespMsg>(r);
         EXPECT_FALSE(resp.title.empty());
         ASSERT_FALSE(resp.m_data.empty());
         // The subject's m_data holds SrvFeaturesData sections, each with its own list; the
         // downcast checks that type.
         auto section = std::dynamic_pointer_cast<SrvFeaturesData>(resp.m_data[0]);
         ASSERT_TRUE(section);
         EXPECT_FALSE(section->list.empty());
       }},
      {"focus list",
       [&] { return exchange(std::make_shared<SrvGetFocusListReqMsg>(), &MemFacade::getFocusList); },
       {"GET", "/api/focus/getfocuslist", "", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetFocusListRespMsg>(r);
         ASSERT_FALSE(resp.m_data.empty());
         auto section = std::dynamic_pointer_cast<SrvFeaturesData>(resp.m_data[0]);
         ASSERT_TRUE(section);
         ASSERT_FALSE(section->list.empty());
         EXPECT_FALSE(section->list[0]->imgUrl.empty());
       }},
      {"comments, first page",
       [&] {
         auto req = std::make_shared<SrvGetCommentsListReqMsg>();
         req->target_id = "2741001";
         req->pageNum = "20";
         // pageNum is sent as reqnum. With no cursor set, no commentid field goes out at all.
         return exchange(req, &MemFacade::getCommentsList);
       },
       {"GET", "/api/comment/GetCommentsList/targetid/2741001/of/json", "reqnum=20", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetCommentsListRespMsg>(r);
         EXPECT_EQ(resp.m_data.size(), 20u);
         EXPECT_EQ(resp.commentCount, 45);
         // lastCommentId is the id of the page's last comment, the cursor for the next page.
         ASSERT_TRUE(resp.lastCommentId);
         EXPECT_EQ(*resp.lastCommentId, resp.m_data.back()->m_id);
       }},
      {"comments after a cursor",
       [&] {
         auto req = std::make_shared<SrvGetCommentsListReqMsg>();
         req->target_id = "2741001";
         req->pageNum = "20";
         // With a cursor set, the page starts after it, so the cursor comment itself must not come
         // back.
         req->commentId = "5000045";
         return exchange(req, &MemFacade::getCommentsList);
       },
       {"GET", "/api/comment/GetCommentsList/targetid/2741001/of/json", "reqnum=20&commentid=5000045", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetCommentsListRespMsg>(r);
         EXPECT_EQ(resp.m_returnCode, 0);
         EXPECT_FALSE(resp.m_data.empty());
         for (const auto& c : resp.m_data) EXPECT_NE(c->m_id, "5000045");
       }},
      {"comment post",
       [&] {
         auto req = std::make_shared<SrvSubmitCommentReqMsg>();
         req->targetId = "2741004";
         req->commentContent = "希望早日通车";
         // The form carries the target and the text first, then the login fields: g_tk hashed from
         // the login key, uin and skey from the login, and logintype 1, all in that order.
         return exchange(req, &MemFacade::submitComment);
       },
       {"POST", "/api/comment/PostComment/of/json", "", {},
        {{"targetid", "2741004"}, {"content", "希望早日通车"}, {"g_tk", std::to_string(MemFacade::getG_tk(kKey))},
         {"uin", kUin}, {"skey", kKey}, {"logintype", "1"}}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvSubmitCommentRespMsg>(r);
         EXPECT_EQ(resp.m_returnCode, 0) << resp.errorCode << " " << resp.errorString;
       }},
      {"my comment ids, a later page",
       [&] {
         auto req = std::make_shared<SrvGetMessageReqMsg>();
         req->pageNumber = 1;
         req->lastId = "5000045";
         auto resp = exchange(req, &MemFacade::getMessageList);
         // With a cursor other than "0", page=2 went out and was written back into the request.
         // Here pageNumber 1 becomes 2, and the escaping test shows 5 becoming 2 as well.
         EXPECT_EQ(req->pageNumber, 2);
         return resp;
       },
       {"GET", "/api/comment/GetCommentidByAccount/of/json", "account=12345678&page=2&lastid=5000045", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetMessageRespMsg>(r);
         ASSERT_FALSE(resp.m_data.empty());
         auto first = std::dynamic_pointer_cast<SrvMessageData>(resp.m_data[0]);
         ASSERT_TRUE(first);
         EXPECT_NE(first->commentId, "5000045");
         EXPECT_FALSE(resp.lastId.empty());
       }},
      {"my comment texts",
       [&] {
         auto req = std::make_shared<SrvGetMessageDetailReqMsg>();
         req->targetId = "2741001,2741002";
         req->commentId = "5000045,5000052";
         // Several ids go out comma-joined in one field each. The second comment in the answer
         // matches the second pair of ids.
         return exchange(req, &MemFacade::getMessageDetail);
       },
       {"GET", "/api/comment/GetCommentsByCommentids/of/json", "targetid=2741001,2741002&commentid=5000045,5000052", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetMessageDetailRespMsg>(r);
         ASSERT_EQ(resp.m_data.size(), 2u);
         auto second = std::dynamic_pointer_cast<SrvCommentData>(resp.m_data[1]);
         ASSERT_TRUE(second);
         EXPECT_EQ(second->m_id, "5000052");
         EXPECT_EQ(second->targetId, "2741002");
         EXPECT_FALSE(second->commentContent.empty());
       }},
      {"article lookup",
       [&] {
         auto req = std::make_shared<SrvGetArticleIdByTargetIdReqMsg>();
         req->targetId = "2741001";
         return exchange(req, &MemFacade::getArtileIdByTargetId);
       },
       {"GET", "/comment/article/2741001", "source=17&from=web", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetArticleIdByTargetIdRespMsg>(r);
         ASSERT_TRUE(resp.commentData);
         EXPECT_EQ(resp.commentData->articleId, "880100");
         EXPECT_EQ(resp.commentData->targetId, "2741001");
       }},
      {"tips list",
       [&] {
         auto req = std::make_shared<SrvGetDisclosesListReqMsg>();
         req->num = "20";
         req->pageno = "1";
         return exchange(req, &MemFacade::getReportsList);
       },
       {"GET", "/api/report/GetReportsListForMobile/of/json", "num=20&pageno=1", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetDisclosesListRespMsg>(r);
         ASSERT_FALSE(resp.m_data.empty());
         auto first = std::dynamic_pointer_cast<SrvDisCloseData>(resp.m_data[0]);
         ASSERT_TRUE(first);
         EXPECT_EQ(first->m_id, "91001");
         EXPECT_EQ(first->isFocus, "0");
         ASSERT_FALSE(first->content.empty());
         EXPECT_NE(first->content.front(), ' ');  // the summary is trimmed
         // The tips answer also fills three focus entries.
         EXPECT_EQ(resp.focusArr.size(), 3u);
       }},
      {"my tips",
       [&] {
         auto req = std::make_shared<SrvGetMyReportsListReqMsg>();
         // This call takes its cookie and uin from the request message, filled here from the
         // facade. The row expects that cookie in the Cookie header.
         req->m_cookie = facade.LoginCookie();
         req->m_uin = facade.m_vexoNum;
         req->m_num = "20";
         req->m_pageNo = "1";
         return exchange(req, &MemFacade::getMyReportsList);
       },
       {"GET", "/api/report/getMyReportsList/of/json", "uin=12345678&num=20&pageno=1",
        {{"Cookie", MemFacade::shareInstance().LoginCookie()}}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetMyReportsListRespMsg>(r);
         EXPECT_EQ(resp.m_returnCode, 0);
         ASSERT_FALSE(resp.m_data.empty());
         EXPECT_EQ(resp.m_data[0]->m_id, "91001");
       }},
      {"tip detail",
       [&] {
         auto req = std::make_shared<SrvGetDiscloseDetailReqMsg>();
         req->reportId = "91001";
         return exchange(req, &MemFacade::getDiscloseDetail);
       },
       {"GET", "/api/report/getReportForMobile/of/json", "id=91001&accounttype=2", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetDiscloseDetailRespMsg>(r);
         ASSERT_TRUE(resp.detailData);
         EXPECT_EQ(resp.detailData->m_id, "91001");
         EXPECT_FALSE(resp.detailData->followArr.empty());
       }},
      {"tip detail from search",
       [&] {
         auto req = std::make_shared<SrvGetDiscloseDetailReqMsg>();
         req->reportId = "91001";
         // A search source switches to the search path, with the id as a path piece and no query.
         req->source = TipSource::Search;
         return exchange(req, &MemFacade::getDiscloseDetail);
       },
       {"GET", "/api/search/GetReportForMobile/cateid/1/id/91001", "", {}, {}},
       [](SrvRespMsg& r) { EXPECT_TRUE(as<SrvGetDiscloseDetailRespMsg>(r).detailData); }},
      {"my tip detail",
       [&] {
         auto req = std::make_shared<SrvGetDiscloseDetailReqMsg>();
         req->reportId = "91001";
         // A MyTips source reads through getMyReport and adds accountid set to kUin.
         req->source = TipSource::MyTips;
         return exchange(req, &MemFacade::getDiscloseDetail);
       },
       {"GET", "/api/report/getMyReport", "id=91001&accounttype=2&accountid=o0012345678", {}, {}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetDiscloseDetailRespMsg>(r);
         ASSERT_TRUE(resp.detailData);
         EXPECT_EQ(resp.detailData->m_id, "91001");
       }},
      {"profile read",
       [&] { return exchange(std::make_shared<SrvGetUserInformationReqMsg>(), &MemFacade::userInformation); },
       {"GET", "/api/uin/getuserreportinfoios", "uin=12345678&account_type=2&act=refresh", {}, {}},
       [&](SrvRespMsg& r) {
         EXPECT_EQ(r.m_returnCode, 0);
         // The profile was in place when the requester heard of the answer.
         EXPECT_EQ(requester->profileNames.back(), "林晓岚");
         // The read also fills the other profile fields on loginUser.
         EXPECT_EQ(facade.loginUser->phone, "13912345678");
       }},
      {"profile write",
       [&] {
         auto req = std::make_shared<SrvGetModifyInformationReqMsg>();
         req->name = "林岚";
         req->phone = "13800001111";
         req->address = "岚州市汐湾区1号";
         // Each field goes out enciphered and escaped. iosvexo carries a fixed prefix before the
         // account number.
         return exchange(req, &MemFacade::modifyUserInformation);
       },
       {"POST", "/api/api/uin/ajaxsetinfoios", "", {},
        {{"iosvexo", encrypted("kvrl12345678")}, {"name", encrypted("林岚")}, {"phone", encrypted("13800001111")},
         {"address", encrypted("岚州市汐湾区1号")}}},
       [](SrvRespMsg& r) {
         auto& resp = as<SrvGetModifyInformationRespMsg>(r);
         EXPECT_EQ(resp.m_returnCode, 0) << resp.errorMSg;
       }},
      {"profile read after the write",
       [&] { return exchange(std::make_shared<SrvGetUserInformationReqMsg>(), &MemFacade::userInformation); },
       {"GET", "/api/uin/getuserreportinfoios", "uin=12345678&account_type=2&act=refresh", {}, {}},
       [&](SrvRespMsg& r) {
         EXPECT_EQ(r.m_returnCode, 0);
         // The read after the write shows the written name and address in loginUser.
         EXPECT_EQ(facade.loginUser->name, "林岚");
         EXPECT_EQ(facade.loginUser->address, "岚州市汐湾区1号");
       }},
      {"splash feed",
       [&] { return exchange(std::make_shared<SrvGetGuangGaoReqMsg>(), &MemFacade::getGuangGao); },
       {"GET", "/static/ad/splash.json", "", {}, {}},
       [&](SrvRespMsg& r) {
         auto& resp = as<SrvGetGuangGaoRespMsg>(r);
         EXPECT_EQ(resp.m_returnCode, 0);
         ASSERT_EQ(resp.entries.size(), 3u);
         EXPECT_EQ(resp.entries[2]["height"], 1334);
         // The third entry's picture address must come back resolved against the portal's base
         // URL.
         EXPECT_EQ(resp.entries[2]["picScr"], sim.baseUrl() + "media/splash_1334.jpg");
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing the portal's log first means each row sees only its own request.
    sim.clearRequests();
    auto resp = row.send();
    ASSERT_TRUE(resp) << "no answer";
    EXPECT_EQ(resp->m_NetWorkCode, 0);
    EXPECT_EQ(resp->m_returnCode, 0);
    const auto requests = sim.requests();
    // Each facade call must make exactly one request, with no retries and no extra lookups.
    ASSERT_EQ(requests.size(), 1u);
    const auto& got = requests[0];
    EXPECT_EQ(got.method, row.arrived.method);
    EXPECT_EQ(got.path, row.arrived.path);
    EXPECT_EQ(got.query, row.arrived.query);
    for (const auto& [name, value] : row.arrived.headers) {
      EXPECT_EQ(got.header(name), value) << name;
    }
    // A row that expects no headers also requires that no Cookie was sent, so among these rows
    // only the my-tips call carries the login cookie.
    if (row.arrived.headers.empty()) {
      EXPECT_EQ(got.header("Cookie"), "");
    }
    // The whole parsed form is compared, so a GET row's empty form means no form was sent.
    EXPECT_EQ(got.formFields, row.arrived.form);
    row.check(*resp);
  }
}

// Values from outside travel as single escaped components: they cannot add
// query fields or path pieces of their own.
TEST_F(FacadeRoad, OutsideValuesAreEscapedIntoTheirOwnComponent) {
  auto detail = std::make_shared<SrvGetNewsDetailReqMsg>();
  // The value tries to smuggle in an articleid field. It must arrive as a single id field whose
  // value is the whole string.
  detail->nnewid = "610001&articleid=1 汐";
  auto resp = exchange(detail, &MemFacade::getNewsDetail);
  ASSERT_TRUE(resp);
  EXPECT_EQ(resp->m_returnCode, -1);  // no such article
  auto got = sim.requests().back();
  EXPECT_EQ(got.query, "id=610001%26articleid%3D1%20%E6%B1%90");
  EXPECT_EQ(got.queryFields, (Fields{{"id", "610001&articleid=1 汐"}}));

  auto comments = std::make_shared<SrvGetCommentsListReqMsg>();
  // A target id with slashes and '?' is escaped into one path piece and cannot add segments or a
  // query.
  comments->target_id = "../2741001/of/json?x=";
  comments->pageNum = "20";
  comments->commentId = "";
  ASSERT_TRUE(exchange(comments, &MemFacade::getCommentsList));
  got = sim.requests().back();
  EXPECT_EQ(got.path, "/api/comment/GetCommentsList/targetid/..%2F2741001%2Fof%2Fjson%3Fx%3D/of/json");
  EXPECT_EQ(got.query, "reqnum=20&commentid=");  // a cursor that is set goes out, even empty

  auto page = std::make_shared<SrvGetMessageReqMsg>();
  page->pageNumber = 5;
  // The '&' and '=' in the cursor are escaped, so the cursor cannot override page.
  page->lastId = "7&page=0";
  ASSERT_TRUE(exchange(page, &MemFacade::getMessageList));
  EXPECT_EQ(page->pageNumber, 2);
  EXPECT_EQ(sim.requests().back().query, "account=12345678&page=2&lastid=7%26page%3D0");

  auto ids = std::make_shared<SrvGetMessageDetailReqMsg>();
  // In the ids fields, '&' inside a value is escaped, but the commas that join the ids stay raw.
  ids->targetId = "1&x,2";
  ids->commentId = "3,4";
  ASSERT_TRUE(exchange(ids, &MemFacade::getMessageDetail));
  EXPECT_EQ(sim.requests().back().query, "targetid=1%26x,2&commentid=3,4");
}

TEST_F(FacadeRoad, FirstPageOfMyCommentsStaysZeroAndAPostWithoutTargetSendsNone) {
  auto first = std::make_shared<SrvGetMessageReqMsg>();
  // A lastId of "0" marks the first page: page=0 goes out and pageNumber stays 0.
  first->lastId = "0";
  ASSERT_TRUE(exchange(first, &MemFacade::getMessageList));
  EXPECT_EQ(first->pageNumber, 0);
  EXPECT_EQ(sim.requests().back().query, "account=12345678&page=0&lastid=0");

  // A post without targetId sends no targetid field, so content leads the form, and the portal
  // answers with errorCode "3".
  auto post = std::make_shared<SrvSubmitCommentReqMsg>();
  post->commentContent = "无目标";
  auto resp = exchange(post, &MemFacade::submitComment);
  ASSERT_TRUE(resp);
  EXPECT_EQ(resp->m_returnCode, -1);
  EXPECT_EQ(as<SrvSubmitCommentRespMsg>(*resp).errorCode, "3");
  const auto form = sim.requests().back().formFields;
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(form.front().first, "content");
}

// A refused login comes back as the service's code, for the screen to act on.
TEST_F(FacadeRoad, CommentPostWhileLoggedOutIsRefused) {
  // Clearing the facade's uin and key makes the post go out as logged out.
  facade.m_uin.clear();
  facade.m_key.clear();
  auto post = std::make_shared<SrvSubmitCommentReqMsg>();
  post->targetId = "2741004";
  post->commentContent = "好";
  auto resp = exchange(post, &MemFacade::submitComment);
  ASSERT_TRUE(resp);
  auto& verdict = as<SrvSubmitCommentRespMsg>(*resp);
  EXPECT_EQ(verdict.m_returnCode, -1);
  EXPECT_EQ(verdict.errorCode, "8");
  EXPECT_FALSE(verdict.errorString.empty());
  // With the key cleared, g_tk is the hash of an empty key, which is its seed 5381. The portal
  // refuses the post with errorCode "8" and a message.
  EXPECT_EQ(sim.requests().back().field("g_tk"), "5381");
}
