#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/SrvBasicMgr.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "model/SrvUserData.h"

class SrvGetNewsListReqMsg;
class SrvGetNewsDetailReqMsg;
class SrvGetFeaturesReqMsg;
class SrvGetFocusListReqMsg;
class SrvGetCommentsListReqMsg;
class SrvSubmitCommentReqMsg;
class SrvGetMessageReqMsg;
class SrvGetMessageDetailReqMsg;
class SrvGetArticleIdByTargetIdReqMsg;
class SrvGetDisclosesListReqMsg;
class SrvGetMyReportsListReqMsg;
class SrvGetDiscloseDetailReqMsg;
class SrvGetUserInformationReqMsg;
class SrvGetUserInformationRespMsg;
class SrvGetModifyInformationReqMsg;
class SrvGetGuangGaoReqMsg;

// The process-wide request facade and login state. Every call turns its
// request message into URL, method and parameters and hands it to the
// request manager; the answer reaches the message's m_delegate on the main
// thread. Main thread only.
class MemFacade {
 public:
  static MemFacade& shareInstance();

  // The portal's addresses (settings LANXI_API_BASE_URL,
  // LANXI_COMMENT_BASE_URL, LANXI_AD_FEED_URL), read at every call so that a
  // deployment or a test can point the app elsewhere.
  static std::string ApiBaseUrl();       // ends in "/api/"
  static std::string ArticleLookupUrl();  // the comment service's base, ends in "/"
  static std::string AdFeedUrl();

  void getNewsList(const std::shared_ptr<SrvGetNewsListReqMsg>& req);
  void getNewsDetail(const std::shared_ptr<SrvGetNewsDetailReqMsg>& req);
  void getFeaturesList(const std::shared_ptr<SrvGetFeaturesReqMsg>& req);
  void getFocusList(const std::shared_ptr<SrvGetFocusListReqMsg>& req);
  void getCommentsList(const std::shared_ptr<SrvGetCommentsListReqMsg>& req);
  void submitComment(const std::shared_ptr<SrvSubmitCommentReqMsg>& req);
  void getMessageList(const std::shared_ptr<SrvGetMessageReqMsg>& req);
  void getMessageDetail(const std::shared_ptr<SrvGetMessageDetailReqMsg>& req);
  void getArtileIdByTargetId(const std::shared_ptr<SrvGetArticleIdByTargetIdReqMsg>& req);
  void getReportsList(const std::shared_ptr<SrvGetDisclosesListReqMsg>& req);
  void getMyReportsList(const std::shared_ptr<SrvGetMyReportsListReqMsg>& req);
  void getDiscloseDetail(const std::shared_ptr<SrvGetDiscloseDetailReqMsg>& req);
  void userInformation(const std::shared_ptr<SrvGetUserInformationReqMsg>& req);
  void modifyUserInformation(const std::shared_ptr<SrvGetModifyInformationReqMsg>& req);
  void getGuangGao(const std::shared_ptr<SrvGetGuangGaoReqMsg>& req);

  // The profile answer's fields into loginUser; a field the answer lacked
  // keeps its value. Main thread only, as loginUser is.
  void takeProfile(const SrvGetUserInformationRespMsg& answer);

  void cancelRequest(const std::shared_ptr<SrvReqMsg>& req);
  void cancelRequestByDelegate(const SrvResponseDelegate* requester);

  // The comment service's anti-forgery value of a login key (never negative).
  static std::int32_t getG_tk(std::string_view key);
  // Percent-escapes everything but A-Za-z0-9-._~ (so "+", "/" and "=" of
  // Base64 too), upper-case hex.
  static std::string encodeToPercentEscapeString(std::string_view text);
  // A form value the portal reads enciphered: the cipher's Base64 text,
  // percent-escaped (the form encoding escapes it once more on the wire).
  static std::string encryptedFormValue(const std::string& plain);
  // The "Cookie" header of the my-tips call, from m_key and m_uin.
  std::string LoginCookie() const;

  // The in-memory read marks, loaded from the store on the first isReaded.
  // addReaded changes nothing before that load: the caller has stored the
  // mark already, so the load finds it.
  bool isReaded(const SrvData& item);
  void addReaded(const SrvData& item);

  std::shared_ptr<SrvBasicMgr> m_basiMgr;
  std::string m_vexoNum;  // account number; "" when logged out
  std::string m_uin;      // the account as "o" + ten digits (five to ten digit numbers)
  std::string m_key;      // login key
  std::string VexoNickName;
  std::string Vexourl;    // avatar URL
  std::string old_vexoNumber;
  // Mirrors of the favourites, kept by the screens that change them.
  std::vector<std::shared_ptr<SrvDisCloseData>> favoritedArr;
  std::vector<std::shared_ptr<SrvNewsData>> favoritedNewsArr;
  // Filled by the profile answer; survives a logout.
  std::shared_ptr<SrvUserData> loginUser;
  // The read marks (m_id a ReadMarkKey); nothing until the first isReaded.
  std::optional<std::vector<std::shared_ptr<SrvDisCloseData>>> readedArr;

 private:
  MemFacade();
  void send(const std::string& url, const std::string& method, const ReqDic& params,
            const std::shared_ptr<SrvReqMsg>& req, AnswerHandler handler = {});
  std::vector<std::shared_ptr<SrvDisCloseData>>& readMarks();
};
