#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/SrvReqMsg.h"
#include "api/callMgrCallBack.h"

class AMHttpService;
class SrvRespMsg;

// Parameters in the order they go out: form fields of a POST, request
// headers of a GET, file parts (name → local path) of a file send.
using ReqDic = std::vector<std::pair<std::string, std::string>>;

// What the facade itself does with an answer, on the main thread before the
// requester hears of it (the profile answer fills the login state).
using AnswerHandler = std::function<void(const SrvRespMsg&)>;

// The request manager: one live AMHttpService per exchange, kept until it
// reports back or is cancelled. Main thread only.
class SrvBasicMgr : public callMgrCallBack {
 public:
  SrvBasicMgr() = default;
  ~SrvBasicMgr() override;
  SrvBasicMgr(const SrvBasicMgr&) = delete;
  SrvBasicMgr& operator=(const SrvBasicMgr&) = delete;

  void sendHttpRequestWithUrl(const std::string& url, const std::string& method,
                              const ReqDic& params, const std::shared_ptr<SrvReqMsg>& req,
                              AnswerHandler handler = {});
  void sendHttpRequestWithfile(const ReqDic& files, const std::string& url,
                               const std::string& method, const ReqDic& params,
                               const std::shared_ptr<SrvReqMsg>& req);
  void cancelRequest(const std::shared_ptr<SrvReqMsg>& req);
  void cancelRequestByDelegate(const SrvResponseDelegate* requester);
  void cancelAllRequest();

  void requestOverWithService(const std::shared_ptr<net::HttpRequest>& request) override;

  std::vector<std::shared_ptr<AMHttpService>> m_serviceArr;

 private:
  // The new service for a message that has a requester; nothing otherwise.
  std::shared_ptr<AMHttpService> serviceFor(const std::shared_ptr<SrvReqMsg>& req);
  template <class Pred>
  void cancelWhere(Pred pred);
};
