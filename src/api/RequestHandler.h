#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "api/SrvBasicMgr.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpRequest.h"

// A form request that carries its own completion: the answer is parsed off
// the main thread and the completion runs on the main thread, once. Nothing
// starts it by itself: the caller adds it to a request queue and starts the
// queue.
class RequestHandler : public net::HttpRequest, public net::HttpRequestDelegate {
 public:
  // A form value: text, or bytes that go out as a data part.
  using Param = std::variant<std::string, net::Bytes>;
  using ParamList = std::vector<std::pair<std::string, Param>>;
  // The answer as JSON (an object or a list) or nothing, the request's error
  // (kind none when there is none) and the request.
  using CompletionBlock =
      std::function<void(const std::optional<foundation::Json>& json, const net::HttpError& error,
                         const std::shared_ptr<RequestHandler>& request)>;

  explicit RequestHandler(std::string url);

  // An upload form POST (kFormTimeout); nothing when the text is no URL.
  // "Filedata" as text names a file to send, as bytes the data to send.
  static std::shared_ptr<RequestHandler> requestWithURL(const std::string& url, ParamList params);
  static constexpr std::chrono::seconds kFormTimeout{30};
  // Tests: another time-out for the forms made from now on; none for
  // kFormTimeout.
  static void setFormTimeoutForTests(std::optional<std::chrono::milliseconds> timeout);
  // A GET with the parameters appended; nothing for an empty URL text.
  static std::shared_ptr<RequestHandler> requestWithTargetURL(const std::string& url,
                                                              const ReqDic& params = {});
  // The URL followed directly by "key=value&…" (neither escaped), without
  // the last "&"; the URL itself when there are no parameters.
  static std::string getUrlStringWithUrl(const std::string& url, const ReqDic& params);

  const CompletionBlock& requestCompletionBlock() const { return requestCompletionBlock_; }
  void setRequestCompletionBlock(CompletionBlock block) {
    requestCompletionBlock_ = std::move(block);
  }

  void requestFinished(const std::shared_ptr<net::HttpRequest>& request) override;
  void requestFailed(const std::shared_ptr<net::HttpRequest>& request) override;

 private:
  static std::shared_ptr<RequestHandler> make(const std::string& url);
  std::shared_ptr<RequestHandler> self();

  CompletionBlock requestCompletionBlock_;
};
