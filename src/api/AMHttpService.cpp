#include "api/AMHttpService.h"

#include "api/SrvMsgPairing.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/net/UrlParts.h"

AMHttpService::~AMHttpService() { foundation::log("AMHttpService dealloc"); }

std::shared_ptr<AMHttpService> AMHttpService::shareInstance() {
  // Never destroyed: its end would log after the log has gone at exit.
  static auto* instance = new std::shared_ptr<AMHttpService>(std::make_shared<AMHttpService>());
  return *instance;
}

void AMHttpService::store(const std::string& url, const std::string& method, const ReqDic& params,
                          const std::shared_ptr<SrvReqMsg>& req) {
  m_reqUrl = url;
  m_reqMethod = method;
  m_reqDic = params;
  m_reqClass = req;
  m_respClass = req ? makePairedResponse(req->className()) : nullptr;
}

void AMHttpService::sendHttpRequestWithUrl(const std::string& url, const std::string& method,
                                           const ReqDic& params,
                                           const std::shared_ptr<SrvReqMsg>& req) {
  store(url, method, params, req);
  // The query may carry account values; the log keeps to the address.
  foundation::log("the request url is " + net::urlWithoutQuery(url));
  if (method == "POST") {
    sendHttpRequestByPost();
  } else {
    sendHttpRequestByGet();
  }
}

void AMHttpService::sendHttpRequestByGet() {
  m_reqUrl = foundation::escapeUrl(m_reqUrl);
  m_asiRequtest = net::HttpRequest::make(m_reqUrl);
  // The portal reads a GET's parameters from its headers.
  for (const auto& [name, value] : m_reqDic) m_asiRequtest->addHeader(name, value);
  m_asiRequtest->setPreferredEncoding("GB18030");
  startRequest();
}

void AMHttpService::sendHttpRequestByPost() {
  m_asiRequtest = net::HttpRequest::make(m_reqUrl);
  m_asiRequtest->setMethod("POST");
  for (const auto& [name, value] : m_reqDic) {
    m_asiRequtest->addField(name, value);
    foundation::log("key= " + name);
  }
  startRequest();
}

void AMHttpService::sendHttpRequestWithfile(const ReqDic& files, const std::string& url,
                                            const std::string& method, const ReqDic& params,
                                            const std::shared_ptr<SrvReqMsg>& req) {
  store(url, method, params, req);
  m_asiRequtest = net::HttpRequest::make(m_reqUrl);
  m_asiRequtest->setMethod("POST");
  for (const auto& [name, path] : files) m_asiRequtest->addFile(name, path);
  for (const auto& [name, value] : m_reqDic) m_asiRequtest->addField(name, value);
  startRequest();
}

void AMHttpService::startRequest() {
  m_asiRequtest->setDelegate(weak_from_this());
  m_asiRequtest->start();
}

void AMHttpService::requestFinished(const std::shared_ptr<net::HttpRequest>& request) {
  // A worker of the pool parses: a new thread per answer waited long to be
  // scheduled under load. The parse holds the service until its callback is
  // on the main loop's queue.
  foundation::dispatchGlobal(
      [self = shared_from_this(), request] { self->newThreadrequestFinished(request); });
}

void AMHttpService::requestFailed(const std::shared_ptr<net::HttpRequest>& request) {
  foundation::log("AMHttpService:requestFailed");
  requestFinished(request);
}

void AMHttpService::newThreadrequestFinished(const std::shared_ptr<net::HttpRequest>& request) {
  std::int32_t status = 0;
  std::int32_t transportCode = SrvRespMsg::kNoFailure;
  switch (request->error().kind) {
    case net::FailureKind::none:
      status = request->status();
      break;
    case net::FailureKind::timedOut:
      transportCode = SrvRespMsg::kTimedOut;
      break;
    case net::FailureKind::cancelled:
    case net::FailureKind::tooLarge:
    case net::FailureKind::other:
      transportCode = SrvRespMsg::kOtherFailure;
      break;
  }
  if (m_respClass) {
    m_respClass->parseJsonWithJsonString(request->responseString(), status, transportCode);
  }
  // Handed on, not waited for: the worker is free for the next answer at once,
  // and the main loop holds the service until the callback has run.
  foundation::dispatchMain([self = shared_from_this()] { self->dataCallBack(); });
}

void AMHttpService::dataCallBack() {
  if (!m_cancelled && m_answerHandler && m_respClass) m_answerHandler(*m_respClass);
  if (!m_cancelled && m_reqClass) {
    if (auto requester = m_reqClass->m_delegate.lock()) {
      requester->callUIDataCallBackWithReqMsg(m_reqClass, m_respClass);
    }
  }
  if (m_delegate) m_delegate->requestOverWithService(m_asiRequtest);
}

void AMHttpService::cancel() {
  m_cancelled = true;
  m_delegate = nullptr;
  if (!m_asiRequtest) return;
  m_asiRequtest->setDelegate({});
  m_asiRequtest->cancel();
}
