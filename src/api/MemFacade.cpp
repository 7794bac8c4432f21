/*
 * Builds the portal's request URLs and forms from request messages and hands each to a single
 * SrvBasicMgr, which sends it and routes the answer. Each value taken from a message goes into a
 * URL through part or idList as one escaped component. Several calls read the login state
 * (m_vexoNum, m_uin, m_key) from the facade's own fields, so it must be set before those calls.
 * The profile call writes its answer back into loginUser through takeProfile. The facade also
 * keeps the read marks, loaded from the store on first use.
 */
#include "api/MemFacade.h"

#include "api/DES3Util.h"
#include "api/SrvGetArticleIdByTargetIdReqMsg.h"
#include "api/SrvGetCommentsListReqMsg.h"
#include "api/SrvGetDiscloseDetailReqMsg.h"
#include "api/SrvGetDisclosesListReqMsg.h"
#include "api/SrvGetFeaturesReqMsg.h"
#include "api/SrvGetFocusListReqMsg.h"
#include "api/SrvGetGuangGaoReqMsg.h"
#include "api/SrvGetMessageDetailReqMsg.h"
#include "api/SrvGetMessageReqMsg.h"
#include "api/SrvGetModifyInformationReqMsg.h"
#include "api/SrvGetMyReportsListReqMsg.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsListReqMsg.h"
#include "api/SrvGetUserInformationReqMsg.h"
#include "api/SrvGetUserInformationRespMsg.h"
#include "api/SrvSubmitCommentReqMsg.h"
#include "model/ReadMarkKey.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UrlEscape.h"
#include "store/MtSqlInterFace.h"

namespace {

// Deployment configuration; the settings replace them.
constexpr const char* kApiBaseUrl = "https://portal.lanxi.example/api/";
constexpr const char* kCommentBaseUrl = "https://comment.lanxi.example/";
constexpr const char* kAdFeedUrl = "https://static.lanxi.example/ad/splash.json";
constexpr const char* kLoginCookieDomain = "*.account.lanxi.example";

// The g_tk hash constants the comment service shares.
constexpr std::uint32_t kG_tkSeed = 5381;
constexpr std::uint32_t kG_tkMultiplier = 33;

// Every value that comes from outside goes into a URL as one escaped
// component, so that it cannot change the URL's path or query.
std::string part(std::string_view value) { return foundation::escapeUrlComponent(value); }

// A comma-joined id list keeps its commas; each id is escaped on its own.
std::string idList(std::string_view ids) {
  // For "7 8,9" the pieces are "7 8" and "9", giving "7%208,9"; an empty piece stays empty, so
  // "1," yields "1,".
  std::string out;
  for (std::size_t from = 0;;) {
    std::size_t comma = ids.find(',', from);
    // When no comma is left, npos as the length takes the rest of the text.
    out += part(ids.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    // The loop ends only after the last piece, so an empty input still yields one empty piece.
    if (comma == std::string_view::npos) return out;
    out += ',';
    from = comma + 1;
  }
}

}  // namespace

// A cipher failure gives an empty string, which escapes to an empty form value; the field is still
// sent.
std::string MemFacade::encryptedFormValue(const std::string& plain) {
  return encodeToPercentEscapeString(DES3Util::AES128Encrypt(plain).value_or(""));
}

// Both members are non-null from construction on.
MemFacade::MemFacade()
    : m_basiMgr(std::make_shared<SrvBasicMgr>()), loginUser(std::make_shared<SrvUserData>()) {}

MemFacade& MemFacade::shareInstance() {
  // Allocated once and never deleted, like the other shared instances.
  static MemFacade* facade = new MemFacade;
  return *facade;
}

std::string MemFacade::ApiBaseUrl() { return foundation::setting("LANXI_API_BASE_URL", kApiBaseUrl); }

std::string MemFacade::ArticleLookupUrl() {
  return foundation::setting("LANXI_COMMENT_BASE_URL", kCommentBaseUrl);
}

std::string MemFacade::AdFeedUrl() { return foundation::setting("LANXI_AD_FEED_URL", kAdFeedUrl); }

// The handler defaults to empty; only userInformation passes one.
void MemFacade::send(const std::string& url, const std::string& method, const ReqDic& params,
                     const std::shared_ptr<SrvReqMsg>& req, AnswerHandler handler) {
  m_basiMgr->sendHttpRequestWithUrl(url, method, params, req, std::move(handler));
}

void MemFacade::getNewsList(const std::shared_ptr<SrvGetNewsListReqMsg>& req) {
  send(ApiBaseUrl() + "news/getindexlist?num=" + part(req->num) + "&pageno=" + part(req->pageno), "GET",
       {}, req);
}

void MemFacade::getNewsDetail(const std::shared_ptr<SrvGetNewsDetailReqMsg>& req) {
  // An empty nnewid makes the request name the article by articleId instead; nnewid wins when both
  // are set.
  std::string query = req->nnewid.empty() ? "articleid=" + part(req->articleId) : "id=" + part(req->nnewid);
  send(ApiBaseUrl() + "news/Getnews?" + query, "GET", {}, req);
}

void MemFacade::getFeaturesList(const std::shared_ptr<SrvGetFeaturesReqMsg>& req) {
  send(ApiBaseUrl() + "news/GetSubject?id=" + part(req->featuresId), "GET", {}, req);
}

void MemFacade::getFocusList(const std::shared_ptr<SrvGetFocusListReqMsg>& req) {
  send(ApiBaseUrl() + "focus/getfocuslist", "GET", {}, req);
}

void MemFacade::getCommentsList(const std::shared_ptr<SrvGetCommentsListReqMsg>& req) {
  std::string url = ApiBaseUrl() + "comment/GetCommentsList/targetid/" + part(req->target_id) +
                    "/of/json?reqnum=" + part(req->pageNum);
  // commentid is sent only when the message carries one.
  if (req->commentId) url += "&commentid=" + part(*req->commentId);
  send(url, "GET", {}, req);
}

void MemFacade::submitComment(const std::shared_ptr<SrvSubmitCommentReqMsg>& req) {
  ReqDic form;
  // targetid is left out of the form when absent; every other field always goes.
  if (req->targetId) form.emplace_back("targetid", *req->targetId);
  form.emplace_back("content", req->commentContent);
  // g_tk is derived from the same m_key sent as skey, so both come from the current login state.
  form.emplace_back("g_tk", std::to_string(getG_tk(m_key)));
  form.emplace_back("uin", m_uin);
  form.emplace_back("skey", m_key);
  form.emplace_back("logintype", "1");
  send(ApiBaseUrl() + "comment/PostComment/of/json", "POST", form, req);
}

void MemFacade::getMessageList(const std::shared_ptr<SrvGetMessageReqMsg>& req) {
  // The service knows only a first page (0) and "the page after the cursor" (2).
  if (req->pageNumber >= 1) req->pageNumber = 2;
  send(ApiBaseUrl() + "comment/GetCommentidByAccount/of/json?account=" + part(m_vexoNum) +
           "&page=" + std::to_string(req->pageNumber) + "&lastid=" + part(req->lastId),
       "GET", {}, req);
}

void MemFacade::getMessageDetail(const std::shared_ptr<SrvGetMessageDetailReqMsg>& req) {
  // Both lists keep their commas unescaped between the escaped ids.
  send(ApiBaseUrl() + "comment/GetCommentsByCommentids/of/json?targetid=" + idList(req->targetId) +
           "&commentid=" + idList(req->commentId),
       "GET", {}, req);
}

void MemFacade::getArtileIdByTargetId(const std::shared_ptr<SrvGetArticleIdByTargetIdReqMsg>& req) {
  send(ArticleLookupUrl() + "article/" + part(req->targetId) + "?source=17&from=web", "GET", {}, req);
}

void MemFacade::getReportsList(const std::shared_ptr<SrvGetDisclosesListReqMsg>& req) {
  send(ApiBaseUrl() + "report/GetReportsListForMobile/of/json?num=" + part(req->num) + "&pageno=" +
           part(req->pageno),
       "GET", {}, req);
}

void MemFacade::getMyReportsList(const std::shared_ptr<SrvGetMyReportsListReqMsg>& req) {
  // A GET's parameters travel as request headers.
  send(ApiBaseUrl() + "report/getMyReportsList/of/json?uin=" + part(req->m_uin) + "&num=" +
           part(req->m_num) + "&pageno=" + part(req->m_pageNo),
       "GET", {{"Cookie", req->m_cookie}}, req);
}

void MemFacade::getDiscloseDetail(const std::shared_ptr<SrvGetDiscloseDetailReqMsg>& req) {
  std::string path;
  switch (req->source) {
    // A tip of one's own is asked for with the logged-in m_uin, not with any account taken from
    // the message.
    case TipSource::MyTips:
      path = "report/getMyReport?id=" + part(req->reportId) + "&accounttype=2&accountid=" + part(m_uin);
      break;
    case TipSource::Search:
      path = "search/GetReportForMobile/cateid/1/id/" + part(req->reportId);
      break;
    // Every other source uses the public report lookup.
    default:
      path = "report/getReportForMobile/of/json?id=" + part(req->reportId) + "&accounttype=2";
  }
  send(ApiBaseUrl() + path, "GET", {}, req);
}

void MemFacade::userInformation(const std::shared_ptr<SrvGetUserInformationReqMsg>& req) {
  // The account comes from m_vexoNum, so a logged-out facade asks with an empty account.
  send(ApiBaseUrl() + "uin/getuserreportinfoios?uin=" + part(m_vexoNum) + "&account_type=2&act=refresh",
       "GET", {}, req, [](const SrvRespMsg& resp) {
         if (auto profile = dynamic_cast<const SrvGetUserInformationRespMsg*>(&resp)) {
           MemFacade::shareInstance().takeProfile(*profile);
         }
       });
}

void MemFacade::takeProfile(const SrvGetUserInformationRespMsg& answer) {
  SrvUserData& user = *loginUser;
  if (answer.phone) user.phone = *answer.phone;
  if (answer.address) user.address = *answer.address;
  if (answer.name) user.name = *answer.name;
}

void MemFacade::modifyUserInformation(const std::shared_ptr<SrvGetModifyInformationReqMsg>& req) {
  // The portal serves the profile write under api/ twice.
  ReqDic form = {{"iosvexo", encryptedFormValue("kvrl" + m_vexoNum)}};
  // Each pair holds a field name and a pointer to the message's optional value; only fields set in
  // the message are sent.
  for (const auto& [key, value] : {std::pair{"name", &req->name}, std::pair{"phone", &req->phone},
                                   std::pair{"address", &req->address}}) {
    if (*value) form.emplace_back(key, encryptedFormValue(**value));
  }
  send(ApiBaseUrl() + "api/uin/ajaxsetinfoios", "POST", form, req);
}

void MemFacade::getGuangGao(const std::shared_ptr<SrvGetGuangGaoReqMsg>& req) {
  send(AdFeedUrl(), "GET", {}, req);
}

void MemFacade::cancelRequest(const std::shared_ptr<SrvReqMsg>& req) { m_basiMgr->cancelRequest(req); }

// Drops every request whose message's delegate is requester, and any whose delegate has gone.
void MemFacade::cancelRequestByDelegate(const SrvResponseDelegate* requester) {
  m_basiMgr->cancelRequestByDelegate(requester);
}

// For "ab": 5381·33+97 = 177670, then 177670·33+98 = 5863208. The arithmetic is unsigned, so
// overflow wraps modulo 2^32. The final mask clears the top bit, so the result is never negative.
std::int32_t MemFacade::getG_tk(std::string_view key) {
  std::uint32_t hash = kG_tkSeed;
  for (char byte : key) {
    // One step per character, by the first byte of its UTF-8 form, signed.
    if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80) continue;
    // A lead byte of 128 or more becomes negative and is in effect subtracted modulo 2^32; ASCII
    // bytes add as they are.
    const auto signedByte = static_cast<std::int32_t>(static_cast<signed char>(byte));
    hash = hash * kG_tkMultiplier + static_cast<std::uint32_t>(signedByte);
  }
  return static_cast<std::int32_t>(hash & 0x7FFFFFFFu);
}

std::string MemFacade::encodeToPercentEscapeString(std::string_view text) {
  return foundation::escapeUrlComponent(text);
}

std::string MemFacade::LoginCookie() const {
  // Built from the current m_key and m_uin on each call, so it follows the latest login.
  return "skey=" + m_key + ";uin=" + m_uin + ";Path=/;Domain=" + kLoginCookieDomain +
         ";expires=End Of Session";
}

std::vector<std::shared_ptr<SrvDisCloseData>>& MemFacade::readMarks() {
  // A failed store read leaves an empty list in place; as readedArr is then set, the store is not
  // asked again.
  if (!readedArr) readedArr = MtSqlInterFace::shareInstance().getReadData().value_or(MtSqlInterFace::Tips{});
  return *readedArr;
}

bool MemFacade::isReaded(const SrvData& item) {
  // A linear scan by key; null entries are skipped.
  const std::string key = ReadMarkKey(item);
  for (const auto& mark : readMarks())
    if (mark && mark->m_id == key) return true;
  return false;
}

void MemFacade::addReaded(const SrvData& item) {
  if (!readedArr) return;
  const std::string key = ReadMarkKey(item);
  for (const auto& mark : *readedArr)
    if (mark && mark->m_id == key) return;
  auto mark = std::make_shared<SrvDisCloseData>();
  mark->m_id = key;
  readedArr->push_back(std::move(mark));
}
