/*
 * Builds form and GET requests that deliver their own outcome through a completion block. Each
 * request is its own delegate, so the HTTP layer's finished and failed callbacks land back on it.
 * A finished answer is decoded on a background queue, and the completion is then called on the
 * main thread with the JSON or an error. A failed request calls the completion at once with no
 * JSON.
 */
#include "api/RequestHandler.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/net/UrlParts.h"

namespace {

// On the main thread, where the forms are made.
std::optional<std::chrono::milliseconds> testFormTimeout;

}  // namespace

RequestHandler::RequestHandler(std::string url) : net::HttpRequest(std::move(url)) {}

std::shared_ptr<RequestHandler> RequestHandler::make(const std::string& url) {
  auto request = std::make_shared<RequestHandler>(url);
  // self() needs the object owned by a shared_ptr, which make ensures. The delegate is held
  // weakly, so pointing the request at itself creates no ownership cycle.
  request->setDelegate(std::weak_ptr<net::HttpRequestDelegate>(request));
  return request;
}

std::shared_ptr<RequestHandler> RequestHandler::self() {
  return std::static_pointer_cast<RequestHandler>(shared_from_this());
}

std::shared_ptr<RequestHandler> RequestHandler::requestWithURL(const std::string& url, ParamList params) {
  if (!net::isValidUrl(url)) return nullptr;
  auto request = make(url);
  request->addHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
  request->setMethod("POST");
  // A test time-out set earlier overrides kFormTimeout for every form built after it.
  request->setTimeout(testFormTimeout.value_or(kFormTimeout));
  // Taken, not copied: an upload's bytes may be megabytes.
  for (auto& [name, value] : params) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      // Only text under Filedata is a file path; text under any other name is a plain field.
      if (name == "Filedata") {
        request->addFile(name, *text);
      } else {
        request->addField(name, *text);
      }
    } else {
      // Bytes under any name, Filedata included, go out as a data part moved out of params.
      request->addData(name, std::move(std::get<net::Bytes>(value)));
    }
  }
  return request;
}

void RequestHandler::setFormTimeoutForTests(std::optional<std::chrono::milliseconds> timeout) {
  testFormTimeout = timeout;
}

std::shared_ptr<RequestHandler> RequestHandler::requestWithTargetURL(const std::string& url,
                                                                     const ReqDic& params) {
  // Only emptiness is checked here, not whether the text is a valid URL as in requestWithURL.
  if (url.empty()) return nullptr;
  return make(getUrlStringWithUrl(url, params));
}

std::string RequestHandler::getUrlStringWithUrl(const std::string& url, const ReqDic& params) {
  std::string text = url;
  // Example: "x?" with a=1 and b=2 gives "x?a=1&b=2&", and the last "&" is then dropped. Nothing
  // adds "?" here, so the caller's URL supplies it.
  for (const auto& [name, value] : params) text += name + "=" + value + "&";
  if (!params.empty()) text.pop_back();
  return text;
}

void RequestHandler::requestFinished(const std::shared_ptr<net::HttpRequest>&) {
  // The parse runs off the main thread; the completion comes back to it.
  foundation::dispatchGlobal([request = self()] {
    const auto& bytes = request->responseData();
    const std::string text(bytes.begin(), bytes.end());
    std::optional<foundation::Json> json;
    // Bytes that are not UTF-8, or anything that does not parse to an object or list, leave json
    // empty.
    if (foundation::isValidUtf8(text)) {
      foundation::Json value = foundation::parseJson(text);
      if (value.is_structured()) json = std::move(value);
    }
    foundation::dispatchMain([request, json = std::move(json)] {
      // The error is set on the main thread before the completion runs, so the completion sees it;
      // a reply with JSON keeps whatever error the request already had.
      if (!json) {
        request->setError({net::FailureKind::other, "the answer is not a JSON object or list"});
      }
      if (request->requestCompletionBlock_) {
        request->requestCompletionBlock_(json, request->error(), request);
      }
    });
  });
}

void RequestHandler::requestFailed(const std::shared_ptr<net::HttpRequest>&) {
  // No parse step here: the completion gets no JSON and the request's own error.
  if (requestCompletionBlock_) requestCompletionBlock_(std::nullopt, error(), self());
}
