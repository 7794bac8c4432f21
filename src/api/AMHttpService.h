#pragma once
#include <memory>
#include <string>

#include "api/SrvBasicMgr.h"
#include "api/SrvReqMsg.h"
#include "api/SrvRespMsg.h"
#include "api/callMgrCallBack.h"
#include "platform/net/HttpRequest.h"

// One exchange of the request road: sends the request, parses the answer on
// a worker of the dispatch pool into the paired response message, calls the requester
// back on the main thread and then tells its manager. Built, sent, called
// back and cancelled on the main thread.
class AMHttpService : public net::HttpRequestDelegate,
                      public std::enable_shared_from_this<AMHttpService> {
 public:
  ~AMHttpService() override;

  static std::shared_ptr<AMHttpService> shareInstance();

  void sendHttpRequestWithUrl(const std::string& url, const std::string& method,
                              const ReqDic& params, const std::shared_ptr<SrvReqMsg>& req);
  void sendHttpRequestWithfile(const ReqDic& files, const std::string& url,
                               const std::string& method, const ReqDic& params,
                               const std::shared_ptr<SrvReqMsg>& req);
  void sendHttpRequestByGet();
  void sendHttpRequestByPost();

  void requestFinished(const std::shared_ptr<net::HttpRequest>& request) override;
  void requestFailed(const std::shared_ptr<net::HttpRequest>& request) override;
  void newThreadrequestFinished(const std::shared_ptr<net::HttpRequest>& request);
  void dataCallBack();

  // Stops the exchange for good: the HTTP request is cancelled and let go of,
  // and an answer already being parsed reaches nobody.
  void cancel();

  ReqDic m_reqDic;
  std::string m_reqUrl;
  std::string m_reqMethod;
  std::shared_ptr<SrvReqMsg> m_reqClass;
  std::shared_ptr<SrvRespMsg> m_respClass;
  AnswerHandler m_answerHandler;
  // Not owned: the manager clears it when it lets the service go, and before
  // it goes away itself.
  callMgrCallBack* m_delegate = nullptr;
  std::shared_ptr<net::HttpRequest> m_asiRequtest;

 private:
  void store(const std::string& url, const std::string& method, const ReqDic& params,
             const std::shared_ptr<SrvReqMsg>& req);
  void startRequest();

  bool m_cancelled = false;
};
