/*
 * Keeps one AMHttpService per request in flight and owns it until the service reports back through
 * requestOverWithService or is cancelled. Sending refuses messages without a live delegate.
 * Cancellation picks services by message, by delegate or all, removes them from the list and then
 * cancels them. The destructor cancels everything left.
 */
#include "api/SrvBasicMgr.h"

#include <algorithm>

#include "api/AMHttpService.h"
#include "platform/foundation/Log.h"

SrvBasicMgr::~SrvBasicMgr() { cancelAllRequest(); }

std::shared_ptr<AMHttpService> SrvBasicMgr::serviceFor(const std::shared_ptr<SrvReqMsg>& req) {
  // Without a delegate nobody would receive the answer, so nothing is sent and the caller gets no
  // callback.
  if (!req || req->m_delegate.expired()) {
    foundation::log("ERROR: reqMsg.m_delegate is nil!!!");
    return nullptr;
  }
  auto service = std::make_shared<AMHttpService>();
  // A raw back-pointer, which requestOverWithService clears when the service finishes.
  service->m_delegate = this;
  return service;
}

void SrvBasicMgr::sendHttpRequestWithUrl(const std::string& url, const std::string& method,
                                         const ReqDic& params,
                                         const std::shared_ptr<SrvReqMsg>& req, AnswerHandler handler) {
  auto service = serviceFor(req);
  if (!service) return;
  service->m_answerHandler = std::move(handler);
  service->sendHttpRequestWithUrl(url, method, params, req);
  // The list holds the service so that it lives until it finishes or is cancelled.
  m_serviceArr.push_back(std::move(service));
}

void SrvBasicMgr::sendHttpRequestWithfile(const ReqDic& files, const std::string& url,
                                          const std::string& method, const ReqDic& params,
                                          const std::shared_ptr<SrvReqMsg>& req) {
  auto service = serviceFor(req);
  if (!service) return;
  // File uploads take no answer handler.
  service->sendHttpRequestWithfile(files, url, method, params, req);
  m_serviceArr.push_back(std::move(service));
}

void SrvBasicMgr::requestOverWithService(const std::shared_ptr<net::HttpRequest>& request) {
  auto it = std::find_if(m_serviceArr.begin(), m_serviceArr.end(),
                         [&](const auto& service) { return service->m_asiRequtest == request; });
  // An unknown request, such as one already cancelled, is ignored.
  if (it == m_serviceArr.end()) return;
  (*it)->m_delegate = nullptr;
  m_serviceArr.erase(it);
}

template <class Pred>
void SrvBasicMgr::cancelWhere(Pred pred) {
  // stable_partition moves the services to keep to the front in their old order and the matches to
  // the end.
  auto dropped = std::stable_partition(m_serviceArr.begin(), m_serviceArr.end(),
                                       [&](const auto& service) { return !pred(*service); });
  std::vector<std::shared_ptr<AMHttpService>> cancelled(
      std::make_move_iterator(dropped), std::make_move_iterator(m_serviceArr.end()));
  // The list is settled before any cancel runs, so a cancel that calls back into this manager does
  // not change the range being walked.
  m_serviceArr.erase(dropped, m_serviceArr.end());
  for (const auto& service : cancelled) service->cancel();
}

void SrvBasicMgr::cancelRequest(const std::shared_ptr<SrvReqMsg>& req) {
  // Matches by message identity, not by content.
  cancelWhere([&](const AMHttpService& service) { return service.m_reqClass == req; });
}

void SrvBasicMgr::cancelRequestByDelegate(const SrvResponseDelegate* requester) {
  // A requester that cancels from its destructor can no longer be locked;
  // the services of any requester that has gone reach nobody and go too.
  cancelWhere([&](const AMHttpService& service) {
    // A service with no message is kept.
    if (!service.m_reqClass) return false;
    auto current = service.m_reqClass->m_delegate.lock();
    return !current || current.get() == requester;
  });
}

void SrvBasicMgr::cancelAllRequest() {
  cancelWhere([](const AMHttpService&) { return true; });
}
