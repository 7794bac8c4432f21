/*
 * Sends one-off GET and form POST requests and turns each reply into a success flag plus parsed
 * JSON for the caller's block. Both request paths escape the URL, build an HTTP request and pass
 * it to send. send attaches the completion and starts the request at once. The manager keeps no
 * record of requests in flight, so nothing here can cancel them.
 */
#include "api/LSNetManager.h"

#include "api/SrvRespMsg.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlParts.h"

LSNetManager& LSNetManager::shareInstance() {
  // Allocated once and never deleted, so the reference stays valid for the whole process, static
  // destruction included.
  static LSNetManager* manager = new LSNetManager();
  return *manager;
}

std::optional<foundation::Json> LSNetManager::parseJsonWithString(const std::string& text) {
  return SrvRespMsg::parseJsonWithString(text);
}

void LSNetManager::requestGetWithUrl(const std::string& url, LSNetResultBlock block) {
  // The query may carry account values; the log keeps to the address.
  foundation::log("request URL:" + net::urlWithoutQuery(url));
  auto request = net::HttpRequest::make(foundation::escapeUrl(url));
  request->setPreferredEncoding("GB18030");
  send(request, std::move(block));
}

void LSNetManager::requestPostWithUrl(const std::string& url, const ReqDic& params,
                                      LSNetResultBlock block) {
  auto request = net::HttpRequest::make(foundation::escapeUrl(url));
  request->setMethod("POST");
  for (const auto& [name, value] : params) {
    request->addField(name, value);
    // Only field names are logged, since the values may hold account data.
    foundation::log("key= " + name);
  }
  send(request, std::move(block));
}

void LSNetManager::send(const std::shared_ptr<net::HttpRequest>& request, LSNetResultBlock block) {
  request->setCompletion([block = std::move(block)](const std::shared_ptr<net::HttpRequest>& done) {
    // An error page is no answer, whatever it holds.
    const bool success = !done->failed() && done->status() >= 200 && done->status() < 300;
    // With no block, the reply is dropped unparsed.
    if (!block) return;
    if (success) {
      // A 2xx reply whose body is not a JSON object or list still reports true, with json empty.
      block(true, parseJsonWithString(done->responseString()));
    } else {
      block(false, std::nullopt);
    }
  });
  request->start();
}
